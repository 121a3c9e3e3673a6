// Which kind of tray icon the desktop can show, decided from what the desktop offers. Never from
// wxTaskBarIcon::IsIconInstalled(), which is true even when nothing shows the icon.
#pragma once

#include <string>

enum class TrayKind {
    StatusNotifier,  // org.kde.StatusNotifierItem over D-Bus
    XEmbed,          // wxTaskBarIcon: the X11 system tray protocol
    Minimise,        // no tray: hiding minimises the window
};

// What the desktop offers at one moment.
struct DesktopTrays {
    std::string watcherOwner;     // unique bus name of org.kde.StatusNotifierWatcher; empty: none
    bool hostRegistered = false;  // the watcher says a StatusNotifierHost shows items
    bool x11 = false;             // the display is an X11 display
    bool xembedTrayOwned = false; // someone owns _NET_SYSTEM_TRAY_S<screen> on it

    bool operator==(const DesktopTrays& o) const
    {
        return watcherOwner == o.watcherOwner && hostRegistered == o.hostRegistered && x11 == o.x11 &&
               xembedTrayOwned == o.xembedTrayOwned;
    }
    bool operator!=(const DesktopTrays& o) const { return !(*this == o); }
};

TrayKind ChooseTray(const DesktopTrays& trays);

const char* TrayKindName(TrayKind kind);
