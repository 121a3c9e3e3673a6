// The tray icon the program uses: the kind the desktop offers now (StatusNotifierItem,
// XEmbed through wxTaskBarIcon, or the minimise fallback), chosen at start and again whenever
// the desktop's tray comes or goes.
#pragma once

#include "app/AdaptiveTrayIcon.h"

#include <memory>

class DesktopTrayWatch;
typedef struct _GDBusConnection GDBusConnection;

class DesktopTrayIcon : public AdaptiveTrayIcon {
public:
    // `bus`: the session bus (app/SessionBus.h), or null.
    explicit DesktopTrayIcon(GDBusConnection* bus);
    ~DesktopTrayIcon() override;

private:
    GDBusConnection* m_bus = nullptr;
    std::unique_ptr<DesktopTrayWatch> m_watch;
};
