// The program's tray icon, keeping a record of every picture and tooltip it was given and of
// whether the main window was shown at that moment. It still shows itself in the real
// notification area.
#pragma once

#include "app/TrayIcon.h"

#include "TrayPicture.h"

#include <functional>
#include <vector>

class MainFrame;

struct TrayUpdate {
    TrayPicture picture;
    wxString tooltip;
    bool windowShown;  // the main window was shown when the icon changed
};

class RecordingTrayIcon : public TrayIcon {
public:
    bool SetIcon(const wxBitmapBundle& icon, const wxString& tooltip = wxString()) override;

    // The updates whose tooltip is `tooltip`.
    std::vector<TrayUpdate> WithTooltip(const wxString& tooltip) const;

    MainFrame* window = nullptr;  // the main window it belongs to
    std::vector<TrayUpdate> updates;
    // Called at each update, for a test to look at the window at that moment.
    std::function<void(const TrayUpdate&)> onUpdate;
};
