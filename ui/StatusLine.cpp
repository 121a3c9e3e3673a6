// The tray icon's picture and tooltip follow the busy state of the window.
#include "app/Globals.h"
#include "app/TrayIcon.h"
#include "ui/MainFrame.h"

wxString MainFrame::UpdateTrayIcon(const wxString& text)
{
    const bool busy = IsRunPressed();
    wxString tooltip = text;
    if (tooltip.empty())
        tooltip = busy ? GetStatusBar()->GetStatusText(0) : g_windowTitle;
    if (m_trayIcon)
        m_trayIcon->Show(busy ? TrayActivity::Busy : TrayActivity::Idle, tooltip);
    return text;
}
