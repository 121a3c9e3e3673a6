/*
 * Keeps two records and hands each call on to the real icon: Show notes every request of the
 * window, even one that changes nothing, while Display notes a picture only when the icon appears
 * or its picture changes.
 */
#include "RecordingTrayIcon.h"

#include "ui/MainFrame.h"

namespace {

TrayPicture PictureOf(TrayActivity activity)
{
    return activity == TrayActivity::Busy ? TrayPicture::Busy : TrayPicture::Idle;
}

}  // namespace

void RecordingTrayIcon::Show(TrayActivity activity, const wxString& tooltip)
{
    updates.push_back({PictureOf(activity), tooltip, window && window->IsShown()});
    // The callback runs before the real icon is updated.
    if (onUpdate)
        onUpdate(updates.back());
    XEmbedTrayIcon::Show(activity, tooltip);
}

void RecordingTrayIcon::Display(const TrayChange& change)
{
    if (change.appears || change.picture)
        picturesSet.push_back(PictureOf(Activity()));
    XEmbedTrayIcon::Display(change);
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
