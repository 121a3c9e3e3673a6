// The tray icon of an X11 system tray (XEmbed), through wxTaskBarIcon. A left click (GTK reports
// it as a double click) brings the main window back next to the pointer; a right click opens
// the tray's menu (app/TrayMenu.h).
#pragma once

#include "ui/TrayIcon.h"

#include <wx/bmpbndl.h>

#include <functional>
#include <memory>

class XEmbedTrayIcon : public TrayIcon {
public:
    // `showJournal`: what the menu's "Show run journal" does.
    explicit XEmbedTrayIcon(std::function<void()> showJournal);
    ~XEmbedTrayIcon() override;

    bool KeepsWindowReachable() const override { return true; }

protected:
    void Display(const TrayChange& change) override;
    void Withdraw() override;

private:
    class Icon;
    std::unique_ptr<Icon> m_icon;
    std::function<void()> m_showJournal;
    // Made once: a tooltip change hands the toolkit the picture it already shows.
    wxBitmapBundle m_idle;
    wxBitmapBundle m_busy;
};
