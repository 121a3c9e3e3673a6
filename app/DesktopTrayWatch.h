// Watches what the desktop offers for tray icons: the StatusNotifierWatcher on the session bus
// (its owner, and whether a host has registered with it) and, on an X11 display, the owner of the
// XEmbed tray selection _NET_SYSTEM_TRAY_S<screen>. Calls `onChange` on the GUI thread when
// any of it changes.
#pragma once

#include "app/TrayChoice.h"

#include <gio/gio.h>
#include <wx/timer.h>

#include <functional>

class DesktopTrayWatch {
public:
    // `bus` may be null (no session bus): then only the X11 side is watched.
    DesktopTrayWatch(GDBusConnection* bus, std::function<void(const DesktopTrays&)> onChange);
    ~DesktopTrayWatch();
    DesktopTrayWatch(const DesktopTrayWatch&) = delete;
    DesktopTrayWatch& operator=(const DesktopTrayWatch&) = delete;

    // What the desktop offers now; asked of the bus and the display at construction.
    const DesktopTrays& Current() const { return m_trays; }

private:
    static void OnWatcherAppeared(GDBusConnection*, const char* name, const char* owner, void* self);
    static void OnWatcherVanished(GDBusConnection*, const char* name, void* self);
    static void OnHostSignal(GDBusConnection*, const char* sender, const char* path, const char* interface,
                             const char* signal, GVariant* parameters, void* self);
    static void OnHostProperty(GObject* bus, GAsyncResult* result, void* self);
    void AskHostRegistered();
    bool XEmbedTrayOwned() const;
    // Tells onChange when what is known now differs from what it was last told.
    void Changed();

    GDBusConnection* m_bus = nullptr;
    std::function<void(const DesktopTrays&)> m_onChange;
    DesktopTrays m_trays;     // as known now
    DesktopTrays m_reported;  // as last told to onChange
    unsigned m_nameWatch = 0;
    unsigned m_hostSignals = 0;
    GCancellable* m_cancel = nullptr;
    void* m_display = nullptr;  // the X11 display, null on other displays
    unsigned long m_trayAtom = 0;
    wxTimer m_x11Poll;  // the selection owner is looked at once a second: one round trip
};
