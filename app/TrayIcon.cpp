#include "app/TrayIcon.h"

#include "ui/MainFrame.h"

// GTK delivers LEFT_DCLICK for a left click and RIGHT_DOWN (never RIGHT_UP) for a right click.
wxBEGIN_EVENT_TABLE(TrayIcon, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_DCLICK(TrayIcon::OnTrayClick)
    EVT_TASKBAR_RIGHT_DOWN(TrayIcon::OnTrayClick)
wxEND_EVENT_TABLE()

void TrayIcon::OnTrayClick(wxTaskBarIconEvent& event)
{
    if (m_frame)
        m_frame->RestoreNearCursor();
    event.Skip();
}
