// The tray icon's picture and tooltip follow the busy state of the window.
#include "resources/Icons.h"
#include "text/ProgramName.h"
#include "ui/MainFrame.h"

#include <wx/bmpbndl.h>
#include <wx/taskbar.h>

wxString MainFrame::UpdateTrayIcon(const wxString& text)
{
    const bool busy = IsRunPressed();
    wxString tooltip = text;
    if (tooltip.empty())
        tooltip = busy ? GetStatusBar()->GetStatusText(0) : program::WindowTitle();
    if (m_trayIcon)
        m_trayIcon->SetIcon(wxBitmapBundle(LoadProgramIcon(busy ? "iconprocessing" : "A")), tooltip);
    return text;
}
