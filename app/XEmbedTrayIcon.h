// The tray icon of an X11 system tray (XEmbed), through wxTaskBarIcon. A left click (GTK reports
// it as a double click) or a right press brings the main window back next to the pointer. It
// has no menu.
#pragma once

#include "app/TrayIcon.h"

#include <memory>

class wxTaskBarIconEvent;

class XEmbedTrayIcon : public TrayIcon {
public:
    XEmbedTrayIcon();
    ~XEmbedTrayIcon() override;

    void Show(TrayActivity activity, const wxString& tooltip) override;
    void Remove() override;
    bool IsShown() const override { return m_shown; }
    bool KeepsWindowReachable() const override { return true; }

private:
    class Icon;
    std::unique_ptr<Icon> m_icon;
    bool m_shown = false;
};
