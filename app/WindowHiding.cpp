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
        NoteFrameExtra();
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
    NoteFrameExtra();
    const wxSize size = GetClientSize() + m_frameExtra;
    const wxPoint pointer = wxGetMousePosition();
    Show(true);
    Iconize(false);
    Raise();
    // Moved once shown: the window manager puts a withdrawn window back where it was,
    // whatever move it was given while hidden.
    Move(pointer.x - size.GetWidth(), pointer.y - size.GetHeight() - 15);
}

void MainFrame::NoteFrameExtra()
{
    // A hidden window has no window manager frame, and a window just shown again has none for
    // a moment: its outer size is then too small. The frame itself does not shrink.
    if (!IsIconized())
        m_frameExtra.IncTo(GetSize() - GetClientSize());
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
