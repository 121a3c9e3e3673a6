// Hiding the main window to the notification area and bringing it back near the pointer.
#include "app/TrayIcon.h"
#include "settings/SettingsKeys.h"
#include "ui/MainFrame.h"

#include <wx/utils.h>

void MainFrame::HideToTray()
{
    if (!IsRunPressed()) {
        const int s = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
        SaveCurrentSource(s, int(m_records.AccessSelectedBackup(s, false, defaults::IndexBackupFolder)));
    }
    UpdateTrayIcon(wxString());
    if (m_trayIcon && wxTaskBarIcon::IsAvailable()) {
        Show(true);
        Show(false);
        // A window hidden while minimised would otherwise come back minimised the next time
        // it is shown, and that minimising would hide it again at once.
        Iconize(false);
    } else if (!IsIconized()) {
        // Without a notification area a withdrawn window could never be reached again.
        Show(true);
        Iconize(true);
    }
}

void MainFrame::RestoreNearCursor()
{
    const wxSize size = GetSize();
    const wxPoint pointer = wxGetMousePosition();
    Move(pointer.x - size.GetWidth(), pointer.y - size.GetHeight() - 15);
    Show(true);
    Iconize(false);
    Raise();
}

void MainFrame::OnIconize(wxIconizeEvent& event)
{
    if (event.IsIconized())
        HideToTray();
}

void MainFrame::OnHide(wxCommandEvent&)
{
    HideToTray();
}
