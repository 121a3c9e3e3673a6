/*
 * Sends warnings over the session bus and takes the answers in callbacks run by GLib's main
 * context. The constructor asks for the server's capabilities and subscribes to ActionInvoked. A
 * warning sent once actions are known to be supported carries the journal button; OnNotified then
 * stores its id and server in m_offered, where OnActionInvoked looks them up. Flush turns the main
 * context itself until the connection is flushed or the limit has passed.
 */
#include "app/DesktopNotices.h"

#include "text/ProgramName.h"
#include "text/Texts.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstring>

namespace {

const unsigned char kUrgencyNormal = 1;
const char* const kServerName = "org.freedesktop.Notifications";
const char* const kServerPath = "/org/freedesktop/Notifications";
const char* const kServerInterface = "org.freedesktop.Notifications";
const char* const kJournalAction = "show-run-journal";
// Notifications whose action is still honoured: older ones have long left the screen.
const size_t kOfferedKept = 16;


// What a flush and its waiter share: the flush may finish after the waiter gave up.
struct FlushState {
    bool flushed = false;
    bool late = false;
    // One for Flush and one for the Flushed callback. In time: Flushed brings it to 1 and Flush to
    // 0. Too late: Flush leaves it at 1, and Flushed frees the state if it still comes.
    int holders = 2;
};

void LetGo(FlushState* state)
{
    if (--state->holders == 0)
        delete state;
}

void Flushed(GObject* bus, GAsyncResult* result, void* data)
{
    // The outcome is ignored: a failed flush ends the wait just as a successful one does.
    g_dbus_connection_flush_finish(G_DBUS_CONNECTION(bus), result, nullptr);
    auto* state = static_cast<FlushState*>(data);
    state->flushed = true;
    LetGo(state);
}

gboolean TooLate(void* data)
{
    static_cast<FlushState*>(data)->late = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

DesktopNotices::DesktopNotices(GDBusConnection* bus, std::function<void()> showJournal)
    : m_bus(bus ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr), m_showJournal(std::move(showJournal))
{
    // Without a journal handler the bus is still kept, so warnings go out, but no answers or
    // signals are asked for.
    if (!m_bus || !m_showJournal)
        return;
    m_cancel = g_cancellable_new();
    // Asked now, without waiting: the answer is in long before a run ends.
    g_dbus_connection_call(m_bus, kServerName, kServerPath, kServerInterface, "GetCapabilities", nullptr,
                           G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, m_cancel,
                           &DesktopNotices::OnCapabilities, this);
    m_actionSubscription = g_dbus_connection_signal_subscribe(
        m_bus, kServerName, kServerInterface, "ActionInvoked", kServerPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        &DesktopNotices::OnActionInvoked, this, nullptr);
}

DesktopNotices::~DesktopNotices()
{
    if (m_cancel) {
        // A cancelled call still gets its callback later, when this object is gone; the error it
        // carries makes the callback return before using `self`.
        g_cancellable_cancel(m_cancel);
        g_object_unref(m_cancel);
    }
    if (m_actionSubscription)
        g_dbus_connection_signal_unsubscribe(m_bus, m_actionSubscription);
    if (m_bus)
        g_object_unref(m_bus);
}

void DesktopNotices::OnCapabilities(GObject* bus, GAsyncResult* result, void* self)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (!reply) {
        // No server, one that cannot say, or the notices are gone (cancelled): `self` is not
        // touched, and no action is offered.
        g_clear_error(&error);
        return;
    }
    auto* notices = static_cast<DesktopNotices*>(self);
    GVariant* capabilities = g_variant_get_child_value(reply, 0);
    gsize count = 0;
    const gchar** names = g_variant_get_strv(capabilities, &count);
    for (gsize n = 0; n < count; ++n)
        notices->m_serverHasActions = notices->m_serverHasActions || std::strcmp(names[n], "actions") == 0;
    // Frees the array alone: the strings in it belong to `capabilities`, which must outlive the
    // comparisons above.
    g_free(names);
    g_variant_unref(capabilities);
    g_variant_unref(reply);
}

void DesktopNotices::SendWarning(const wxString& title, const wxString& body)
{
    if (!m_bus)
        return;
    // False until the capabilities have arrived, so a warning sent before that goes out without
    // the button.
    const bool offerJournal = m_serverHasActions && m_showJournal;
    const std::string journalLabel(Tr(texts::TrayShowJournal).utf8_str());
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    if (offerJournal) {
        // Actions travel as one flat list of pairs, the key first and then its label; the key is
        // what ActionInvoked hands back.
        g_variant_builder_add(&actions, "s", kJournalAction);
        g_variant_builder_add(&actions, "s", journalLabel.c_str());
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(kUrgencyNormal));
    // The 0 asks for a new notification instead of replacing an earlier one. Both builders are
    // used up by this call, even when no action was added.
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", program::Name, 0u, "dialog-warning",
                                         title.utf8_str().data(), body.utf8_str().data(), &actions, &hints, -1);
    GDBusMessage* message = g_dbus_message_new_method_call(kServerName, kServerPath, kServerInterface, "Notify");
    // The message takes over the floating `parameters`, so releasing the message is enough.
    g_dbus_message_set_body(message, parameters);
    if (offerJournal) {
        // The answer names the notification and the server that shows it, whose word alone
        // counts when the action is invoked.
        g_dbus_connection_send_message_with_reply(m_bus, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE, -1, nullptr,
                                                  m_cancel, &DesktopNotices::OnNotified, this);
    } else {
        // The message goes out marked as wanting no reply, and nothing waits for one.
        g_dbus_message_set_flags(message, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
        g_dbus_connection_send_message(m_bus, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    }
    g_object_unref(message);
}

void DesktopNotices::OnNotified(GObject* bus, GAsyncResult* result, void* self)
{
    GError* error = nullptr;
    GDBusMessage* reply = g_dbus_connection_send_message_with_reply_finish(G_DBUS_CONNECTION(bus), result, &error);
    // Also the way out after destruction, when the call was cancelled and `self` must not be used.
    if (!reply) {
        g_clear_error(&error);
        return;
    }
    GVariant* body = g_dbus_message_get_body(reply);
    const char* sender = g_dbus_message_get_sender(reply);
    // An error sent by the server arrives here as a reply too, not through `error`, so the message
    // type has to be checked before an id is read.
    if (g_dbus_message_get_message_type(reply) == G_DBUS_MESSAGE_TYPE_METHOD_RETURN && sender && body &&
        g_variant_is_of_type(body, G_VARIANT_TYPE("(u)"))) {
        auto* notices = static_cast<DesktopNotices*>(self);
        guint32 id = 0;
        g_variant_get(body, "(u)", &id);
        // Drops the oldest entry at the limit: with 16 stored, the 17th pushes out the first,
        // whose button then does nothing.
        if (notices->m_offered.size() == kOfferedKept)
            notices->m_offered.erase(notices->m_offered.begin());
        notices->m_offered.emplace_back(id, sender);
    }
    g_object_unref(reply);
}

void DesktopNotices::OnActionInvoked(GDBusConnection*, const char* sender, const char*, const char*, const char*,
                                     GVariant* parameters, void* self)
{
    if (!sender || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)")))
        return;
    guint32 id = 0;
    const char* action = nullptr;
    // `action` points into `parameters` and is not to be freed.
    g_variant_get(parameters, "(u&s)", &id, &action);
    auto* notices = static_cast<DesktopNotices*>(self);
    auto& offered = notices->m_offered;
    // An id is unique only within one server. If a restarted server gives out 5 again under a new
    // bus name, the stored 5 with the old name does not match it.
    const auto found = std::find(offered.begin(), offered.end(), std::make_pair(unsigned(id), std::string(sender)));
    if (found != offered.end() && std::strcmp(action, kJournalAction) == 0)
        notices->m_showJournal();
}

void DesktopNotices::Flush(std::chrono::milliseconds limit)
{
    if (!m_bus)
        return;
    // Both callbacks come on this thread, from the loop below.
    auto* state = new FlushState;
    g_dbus_connection_flush(m_bus, nullptr, &Flushed, state);
    const guint timer = g_timeout_add(guint(limit.count()), &TooLate, state);
    // Each turn sleeps until some source is ready, and the timer guarantees that one will be.
    // Other sources that are due run as well, so unrelated callbacks can happen inside this call.
    while (!state->flushed && !state->late)
        g_main_context_iteration(nullptr, TRUE);
    // Once late, the timer has already removed itself. Otherwise it must go before the state it
    // points to is let go.
    if (!state->late)
        g_source_remove(timer);
    LetGo(state);
}
