// The program's tray icon, keeping a record of every picture and tooltip it was given and of
// whether the main window was shown at that moment. It still shows itself in the real
// notification area (the test display's XEmbed tray) and brings the window back on a click.
#pragma once

#include "app/XEmbedTrayIcon.h"

#include "TrayPicture.h"

#include <functional>
#include <vector>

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

    std::vector<TrayUpdate> updates;
    // Called at each update, for a test to look at the window at that moment.
    std::function<void(const TrayUpdate&)> onUpdate;
};
