#include "RecordingTrayIcon.h"

#include "resources/Icons.h"
#include "ui/MainFrame.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>

#include <cstring>

namespace {

bool SamePicture(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage x = a.ConvertToImage();
    const wxImage y = b.ConvertToImage();
    if (!x.IsOk() || !y.IsOk() || x.GetSize() != y.GetSize())
        return false;
    const size_t bytes = size_t(x.GetWidth()) * size_t(x.GetHeight()) * 3;
    return std::memcmp(x.GetData(), y.GetData(), bytes) == 0;
}

TrayPicture PictureOf(const wxBitmapBundle& icon)
{
    const wxBitmap shown = icon.GetBitmap(wxDefaultSize);
    if (SamePicture(shown, wxBitmap(LoadProgramIcon("iconprocessing"))))
        return TrayPicture::Busy;
    if (SamePicture(shown, wxBitmap(LoadProgramIcon("A"))))
        return TrayPicture::Idle;
    return TrayPicture::Other;
}

}  // namespace

bool RecordingTrayIcon::SetIcon(const wxBitmapBundle& icon, const wxString& tooltip)
{
    updates.push_back({PictureOf(icon), tooltip, window && window->IsShown()});
    if (onUpdate)
        onUpdate(updates.back());
    return TrayIcon::SetIcon(icon, tooltip);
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
