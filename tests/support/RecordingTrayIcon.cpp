#include "RecordingTrayIcon.h"

#include "app/Globals.h"
#include "ui/MainFrame.h"

void RecordingTrayIcon::Show(TrayActivity activity, const wxString& tooltip)
{
    const TrayPicture picture = activity == TrayActivity::Busy ? TrayPicture::Busy : TrayPicture::Idle;
    updates.push_back({picture, tooltip, g_mainFrame && g_mainFrame->IsShown()});
    if (onUpdate)
        onUpdate(updates.back());
    XEmbedTrayIcon::Show(activity, tooltip);
}

std::vector<TrayUpdate> RecordingTrayIcon::WithTooltip(const wxString& tooltip) const
{
    std::vector<TrayUpdate> found;
    for (const TrayUpdate& update : updates) {
        if (update.tooltip == tooltip)
            found.push_back(update);
    }
    return found;
}
