// The tray icon's picture and tooltip follow the busy state of the window.
#include "text/ProgramName.h"
#include "ui/MainFrame.h"
#include "ui/TrayIcon.h"

wxString MainFrame::UpdateTrayIcon(const wxString& text)
{
    const bool busy = IsRunPressed();
    wxString tooltip = text;
    if (tooltip.empty())
        tooltip = busy ? GetStatusBar()->GetStatusText(0) : program::WindowTitle();
    if (m_trayIcon)
        m_trayIcon->Show(busy ? TrayActivity::Busy : TrayActivity::Idle, tooltip);
    return text;
}
