// The tray icon the program uses: the kind the desktop offers now (StatusNotifierItem,
// XEmbed through wxTaskBarIcon, or the minimise fallback), chosen at start and again whenever
// the desktop's tray comes or goes.
#pragma once

#include "app/AdaptiveTrayIcon.h"

#include <functional>
#include <memory>

class DesktopTrayWatch;
typedef struct _GDBusConnection GDBusConnection;

class DesktopTrayIcon : public AdaptiveTrayIcon {
public:
    // `bus`: the session bus (app/SessionBus.h), or null. `showJournal`: what the menu's
    // "Show run journal" does.
    DesktopTrayIcon(GDBusConnection* bus, std::function<void()> showJournal);
    ~DesktopTrayIcon() override;

private:
    GDBusConnection* m_bus = nullptr;
    std::function<void()> m_showJournal;
    std::unique_ptr<DesktopTrayWatch> m_watch;
};
