// The tray icon of an X11 system tray (XEmbed), through wxTaskBarIcon. A left click (GTK reports
// it as a double click) or a right press brings the main window back next to the pointer. It
// has no menu.
#pragma once

#include "ui/TrayIcon.h"

#include <wx/bmpbndl.h>

#include <memory>

class XEmbedTrayIcon : public TrayIcon {
public:
    XEmbedTrayIcon();
    ~XEmbedTrayIcon() override;

    bool KeepsWindowReachable() const override { return true; }

protected:
    void Display(const TrayChange& change) override;
    void Withdraw() override;

private:
    class Icon;
    std::unique_ptr<Icon> m_icon;
    // Made once: a tooltip change hands the toolkit the picture it already shows.
    wxBitmapBundle m_idle;
    wxBitmapBundle m_busy;
};
