/*
 * Builds a picture of the desktop's tray support in m_trays from two sources: a timer that polls
 * the X11 selection owner, and D-Bus calls, signals and a name watch for the watcher. The
 * constructor fills it with blocking calls and copies it to m_reported, so onChange first fires
 * for a later difference. After that the callbacks update m_trays and end in Changed(), which
 * compares the two copies. The bus callbacks hold a bare pointer to the object, so the destructor
 * has to cut each of them off.
 */
#include "app/DesktopTrayWatch.h"

#include <X11/Xlib.h>
#include <wx/utils.h>

#include <string>

namespace {

const char* const kWatcherName = "org.kde.StatusNotifierWatcher";
const char* const kWatcherPath = "/StatusNotifierWatcher";
const char* const kWatcherInterface = "org.kde.StatusNotifierWatcher";
const int kBusTimeoutMs = 1000;  // a watcher that hangs must not hold up the start

// Reads the boolean out of a "(v)" reply. Unpacking "v" hands over a new reference, released here;
// the reply itself stays the caller's to unref. A value of another type counts as not registered.
bool HostRegisteredFrom(GVariant* reply)
{
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    return registered;
}

}  // namespace

DesktopTrayWatch::DesktopTrayWatch(GDBusConnection* bus, std::function<void(const DesktopTrays&)> onChange)
    : m_onChange(std::move(onChange))
{
    const wxDisplayInfo display = wxGetDisplayInfo();
    // On other displays m_display stays null and the timer never starts, so XEmbedTrayOwned() is
    // not reached without a display.
    if (display.type == wxDisplayX11 && display.dpy) {
        m_display = display.dpy;
        Display* x = static_cast<Display*>(m_display);
        // Screen 0 gives _NET_SYSTEM_TRAY_S0.
        const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
        // False creates the atom if it does not exist yet, so a tray that starts later is found by
        // the same atom.
        m_trayAtom = XInternAtom(x, selection.c_str(), False);
        m_trays.x11 = true;
        m_trays.xembedTrayOwned = XEmbedTrayOwned();
        m_x11Poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_trays.xembedTrayOwned = XEmbedTrayOwned();
            Changed();
        });
        m_x11Poll.Start(1000);
    }
    // Without a bus this is the final baseline; if it were left out, the first timer tick would
    // report the starting state as a change.
    m_reported = m_trays;
    if (!bus)
        return;
    m_bus = G_DBUS_CONNECTION(g_object_ref(bus));
    m_cancel = g_cancellable_new();

    // The start decides at once, from a direct question; the watch then follows the changes.
    GVariant* owner = g_dbus_connection_call_sync(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetNameOwner",
                                                  g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(s)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
    // No owner, an error and a timeout all give null here and leave watcherOwner as it was. The
    // second question is put only when there is an owner, so the two together wait at most about
    // two seconds.
    if (owner) {
        const char* unique = nullptr;
        // "&s" borrows the string from the reply, so it must be stored before the unref.
        g_variant_get(owner, "(&s)", &unique);
        m_trays.watcherOwner = unique;
        g_variant_unref(owner);
        GVariant* reply = g_dbus_connection_call_sync(
            m_bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", kWatcherInterface, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
        if (reply) {
            m_trays.hostRegistered = HostRegisteredFrom(reply);
            g_variant_unref(reply);
        }
    }
    m_hostSignals = g_dbus_connection_signal_subscribe(m_bus, kWatcherName, kWatcherInterface, nullptr, kWatcherPath,
                                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       &DesktopTrayWatch::OnHostSignal, this, nullptr);
    // The name watch also reports the state it finds at first, not just later changes; both of its
    // callbacks therefore compare with what is already stored.
    m_nameWatch = g_bus_watch_name_on_connection(m_bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                 &DesktopTrayWatch::OnWatcherAppeared,
                                                 &DesktopTrayWatch::OnWatcherVanished, this, nullptr);
    m_reported = m_trays;
}

DesktopTrayWatch::~DesktopTrayWatch()
{
    m_x11Poll.Stop();
    if (!m_bus)
        return;
    // A cancelled call still calls back later, with G_IO_ERROR_CANCELLED; OnHostProperty then
    // returns without touching the destroyed object.
    g_cancellable_cancel(m_cancel);
    g_object_unref(m_cancel);
    g_bus_unwatch_name(m_nameWatch);
    g_dbus_connection_signal_unsubscribe(m_bus, m_hostSignals);
    g_object_unref(m_bus);
}

bool DesktopTrayWatch::XEmbedTrayOwned() const
{
    return XGetSelectionOwner(static_cast<Display*>(m_display), Atom(m_trayAtom)) != None;
}

void DesktopTrayWatch::Changed()
{
    if (m_trays == m_reported)
        return;
    // Stored before the call, so a Changed() reached from inside onChange does not tell the same
    // change twice.
    m_reported = m_trays;
    if (m_onChange)
        m_onChange(m_trays);
}

void DesktopTrayWatch::OnWatcherAppeared(GDBusConnection*, const char*, const char* owner, void* self)
{
    auto* watch = static_cast<DesktopTrayWatch*>(self);
    if (watch->m_trays.watcherOwner == owner)
        return;  // the one the start already found
    // Reported once it has answered whether a host shows its items.
    watch->m_trays.watcherOwner = owner;
    watch->m_trays.hostRegistered = false;
    watch->AskHostRegistered();
}

void DesktopTrayWatch::OnWatcherVanished(GDBusConnection*, const char*, void* self)
{
    auto* watch = static_cast<DesktopTrayWatch*>(self);
    // Also the case when the watch starts and finds no watcher: there was none before, so nothing
    // has changed.
    if (watch->m_trays.watcherOwner.empty())
        return;
    watch->m_trays.watcherOwner.clear();
    watch->m_trays.hostRegistered = false;
    watch->Changed();
}

void DesktopTrayWatch::OnHostSignal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                                    GVariant*, void* self)
{
    // One host going away may leave others: the property tells.
    const std::string name = signal;
    // The subscription names no signal, so other signals of the watcher's interface arrive here
    // too and are dropped.
    if (name == "StatusNotifierHostRegistered" || name == "StatusNotifierHostUnregistered")
        static_cast<DesktopTrayWatch*>(self)->AskHostRegistered();
}

void DesktopTrayWatch::AskHostRegistered()
{
    // Asynchronous, so the GUI thread does not wait; -1 is GIO's default timeout. The answer
    // arrives in OnHostProperty.
    g_dbus_connection_call(m_bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", kWatcherInterface, "IsStatusNotifierHostRegistered"),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, m_cancel,
                           &DesktopTrayWatch::OnHostProperty, this);
}

void DesktopTrayWatch::OnHostProperty(GObject* bus, GAsyncResult* result, void* self)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (!reply) {
        // Cancelled: the watch is gone and `self` with it.
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_error_free(error);
        if (cancelled)
            return;
        reply = nullptr;
    }
    // `self` may be used only from here on, after the cancelled case has left. Any other failure
    // counts as no host registered.
    auto* watch = static_cast<DesktopTrayWatch*>(self);
    const bool registered = reply && HostRegisteredFrom(reply);
    if (reply)
        g_variant_unref(reply);
    watch->m_trays.hostRegistered = registered;
    watch->Changed();
}
