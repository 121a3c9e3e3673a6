// The notification-area icon. A left click (GTK reports it as a double click) or a right
// press brings the main window back next to the pointer. It has no menu.
#pragma once

#include <wx/taskbar.h>

#include <wx/weakref.h>

class MainFrame;

class TrayIcon : public wxTaskBarIcon {
public:
    TrayIcon() = default;

    // The window a click brings back.
    void SetWindow(MainFrame* frame) { m_frame = frame; }

private:
    void OnTrayClick(wxTaskBarIconEvent& event);

    wxWeakRef<MainFrame> m_frame;

    wxDECLARE_EVENT_TABLE();
};
