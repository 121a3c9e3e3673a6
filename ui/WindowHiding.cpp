#include "ui/WindowHiding.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

void WindowHiding::Hide(bool trayKeepsReachable)
{
    if (trayKeepsReachable) {
        // Not shown first: showing a window that is already hidden, only to hide it again,
        // asks for a map whose late notice marks the withdrawn window as shown.
        NoteFrameExtra();
        m_window.Show(false);
        m_hiddenToTray = true;
    } else {
        // Without a tray a withdrawn window could never be reached again: minimised, it stays
        // in the desktop's window list (under Wayland too), and a show request restores it.
        m_minimisedToHide = true;
        if (!m_window.IsIconized()) {
            m_window.Show(true);
            m_window.Iconize(true);
        }
    }
}

void WindowHiding::RestoreNearCursor()
{
    // Only X11 tells where the pointer is and lets a window place itself: elsewhere (Wayland)
    // the window comes back where the compositor puts it. Asking for the pointer of a session
    // without one crashes inside the toolkit.
    if (wxGetDisplayInfo().type != wxDisplayX11) {
        ShowAgain();
        m_window.Iconize(false);
        m_window.Raise();
        return;
    }
    NoteFrameExtra();
    const wxSize size = m_window.GetClientSize() + m_frameExtra;
    const wxPoint pointer = wxGetMousePosition();
    ShowAgain();
    m_window.Iconize(false);
    m_window.Raise();
    // Moved once shown: the window manager puts a withdrawn window back where it was,
    // whatever move it was given while hidden.
    m_window.Move(pointer.x - size.GetWidth(), pointer.y - size.GetHeight() - 15);
}

void WindowHiding::ShowAgain()
{
    if (m_minimisedToHide) {
        m_minimisedToHide = false;
        m_window.Show(true);
        m_window.Iconize(false);
        m_window.Raise();
        return;
    }
    if (m_hiddenToTray) {
        m_hiddenToTray = false;
        // The toolkit can take a late map notice from the window manager for the window it
        // has just withdrawn and count it as shown: Show(true) alone would then do nothing.
        m_window.Show(false);
        // A window hidden while minimised keeps that state in the toolkit: shown as it is,
        // it would come up minimised and the iconize handler would hide it again at once.
        // Cleared only now: on a window the toolkit still thinks mapped, restoring maps it.
        m_window.Iconize(false);
    }
    m_window.Show(true);
}

void WindowHiding::NoteFrameExtra()
{
    // A hidden window has no window manager frame, and a window just shown again has none for
    // a moment: its outer size is then too small. The frame itself does not shrink.
    if (!m_window.IsIconized())
        m_frameExtra.IncTo(m_window.GetSize() - m_window.GetClientSize());
}
