// The notification-area icon. A left click (GTK reports it as a double click) or a right
// press brings the main window back next to the pointer. It has no menu.
#pragma once

#include <wx/taskbar.h>

class TrayIcon : public wxTaskBarIcon {
public:
    TrayIcon() = default;

private:
    void OnTrayClick(wxTaskBarIconEvent& event);

    wxDECLARE_EVENT_TABLE();
};
