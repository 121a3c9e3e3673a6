#include "app/DesktopNotices.h"

#include "text/ProgramName.h"

#include <gio/gio.h>

namespace {

const unsigned char kUrgencyNormal = 1;

// What a flush and its waiter share: the flush may finish after the waiter gave up.
struct FlushState {
    bool flushed = false;
    bool late = false;
    int holders = 2;
};

void LetGo(FlushState* state)
{
    if (--state->holders == 0)
        delete state;
}

void Flushed(GObject* bus, GAsyncResult* result, void* data)
{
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

DesktopNotices::DesktopNotices(GDBusConnection* bus) : m_bus(bus ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr) {}

DesktopNotices::~DesktopNotices()
{
    if (m_bus)
        g_object_unref(m_bus);
}

void DesktopNotices::SendWarning(const wxString& title, const wxString& body)
{
    if (!m_bus)
        return;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(kUrgencyNormal));
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", program::Name, 0u, "dialog-warning",
                                         title.utf8_str().data(), body.utf8_str().data(), nullptr, &hints, -1);
    // No callback: the message goes out marked as wanting no reply, and nothing waits for one.
    g_dbus_connection_call(m_bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify", parameters, nullptr, G_DBUS_CALL_FLAGS_NONE,
                           -1, nullptr, nullptr, nullptr);
}

void DesktopNotices::Flush(std::chrono::milliseconds limit)
{
    if (!m_bus)
        return;
    // Both callbacks come on this thread, from the loop below.
    auto* state = new FlushState;
    g_dbus_connection_flush(m_bus, nullptr, &Flushed, state);
    const guint timer = g_timeout_add(guint(limit.count()), &TooLate, state);
    while (!state->flushed && !state->late)
        g_main_context_iteration(nullptr, TRUE);
    if (!state->late)
        g_source_remove(timer);
    LetGo(state);
}
