// Hiding the main window to the tray and bringing it back near the pointer; without a tray,
// hiding minimises it.
#include "ui/MainFrame.h"
#include "ui/TrayIcon.h"

#include <wx/utils.h>

void MainFrame::HideToTray()
{
    if (!IsRunPressed()) {
        const TaskRef selected = m_records.SelectedTask();
        SaveCurrentSource(selected.source, selected.backup);
    }
    UpdateTrayIcon(wxString());
    if (m_trayIcon && m_trayIcon->KeepsWindowReachable()) {
        // Not shown first: showing a window that is already hidden, only to hide it again,
        // asks for a map whose late notice marks the withdrawn window as shown.
        NoteFrameExtra();
        Show(false);
        m_hiddenToTray = true;
    } else {
        // Without a tray a withdrawn window could never be reached again: minimised, it stays
        // in the desktop's window list (under Wayland too), and a show request restores it.
        m_minimisedToHide = true;
        if (!IsIconized()) {
            Show(true);
            Iconize(true);
        }
    }
}

void MainFrame::RestoreNearCursor()
{
    // Only X11 tells where the pointer is and lets a window place itself: elsewhere (Wayland)
    // the window comes back where the compositor puts it. Asking for the pointer of a session
    // without one crashes inside the toolkit.
    if (wxGetDisplayInfo().type != wxDisplayX11) {
        ShowAgain();
        Iconize(false);
        Raise();
        return;
    }
    NoteFrameExtra();
    const wxSize size = GetClientSize() + m_frameExtra;
    const wxPoint pointer = wxGetMousePosition();
    ShowAgain();
    Iconize(false);
    Raise();
    // Moved once shown: the window manager puts a withdrawn window back where it was,
    // whatever move it was given while hidden.
    Move(pointer.x - size.GetWidth(), pointer.y - size.GetHeight() - 15);
}

void MainFrame::ShowAgain()
{
    if (m_minimisedToHide) {
        m_minimisedToHide = false;
        Show(true);
        Iconize(false);
        Raise();
        return;
    }
    if (m_hiddenToTray) {
        m_hiddenToTray = false;
        // The toolkit can take a late map notice from the window manager for the window it
        // has just withdrawn and count it as shown: Show(true) alone would then do nothing.
        Show(false);
        // A window hidden while minimised keeps that state in the toolkit: shown as it is,
        // it would come up minimised and the iconize handler would hide it again at once.
        // Cleared only now: on a window the toolkit still thinks mapped, restoring maps it.
        Iconize(false);
    }
    Show(true);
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
    else
        m_minimisedToHide = false;  // restored from the window list
}

void MainFrame::OnHide(wxCommandEvent&)
{
    HideToTray();
}
