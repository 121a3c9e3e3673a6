// The program's tray icon, keeping a record of every picture and tooltip the window gave it, of
// whether the main window was shown at that moment, and of the pictures that reached the
// desktop. It still shows itself in the real notification area (the test display's XEmbed
// tray).
#pragma once

#include "app/XEmbedTrayIcon.h"

#include "TrayPicture.h"

#include <functional>
#include <vector>

class MainFrame;

struct TrayUpdate {
    TrayPicture picture;
    wxString tooltip;
    bool windowShown;  // the main window was shown when the icon changed
};

class RecordingTrayIcon : public XEmbedTrayIcon {
public:
    void Show(TrayActivity activity, const wxString& tooltip) override;

    // The updates whose tooltip is `tooltip`.
    std::vector<TrayUpdate> WithTooltip(const wxString& tooltip) const;

    MainFrame* window = nullptr;  // the main window it belongs to
    std::vector<TrayUpdate> updates;
    // The pictures put on the desktop, in order: when the icon appeared or its picture changed.
    std::vector<TrayPicture> picturesSet;
    // Called at each update, for a test to look at the window at that moment.
    std::function<void(const TrayUpdate&)> onUpdate;

protected:
    void Display(const TrayChange& change) override;
};
