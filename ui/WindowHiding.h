// Hiding the main window to the tray and bringing it back near the pointer; without a tray,
// hiding minimises it. The window keeps its own record of hiding: the toolkit's can lag behind
// the window manager.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

class WindowHiding {
public:
    explicit WindowHiding(wxTopLevelWindow& window) : m_window(window) {}

    // Withdraws the window when a tray keeps it reachable, else minimises it.
    void Hide(bool trayKeepsReachable);
    void RestoreNearCursor();
    // Shows the window, hidden to the tray or not, in its normal state; a window that hiding
    // minimised for want of a tray is restored.
    void ShowAgain();
    // The user restored the minimised window from the desktop's window list.
    void RestoredFromWindowList() { m_minimisedToHide = false; }
    // Remembers what the window's frame adds to its client size while it has one.
    void NoteFrameExtra();
    // Withdrawn or minimised by Hide and not shown since.
    bool Hidden() const { return m_hiddenToTray || m_minimisedToHide; }

private:
    wxTopLevelWindow& m_window;
    wxSize m_frameExtra;  // outer size minus client size, window manager frame included
    bool m_hiddenToTray = false;
    bool m_minimisedToHide = false;
};
