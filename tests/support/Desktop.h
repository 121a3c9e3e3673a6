// What the X server and the window manager show, seen from outside the program: managed
// windows by title, their state and place, close and minimise requests as a window manager
// or a session would send them, and the icons embedded in the notification area.
#pragma once

#include "TrayPicture.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <ostream>
#include <vector>

struct _XDisplay;

enum class ClientState {
    Absent,  // not managed: withdrawn (hidden to the tray) or never shown
    Normal,  // managed and viewable
    Iconic,  // managed and minimised
};

inline void PrintTo(ClientState state, std::ostream* out)
{
    *out << (state == ClientState::Absent ? "Absent" : state == ClientState::Normal ? "Normal" : "Iconic");
}

struct TrayIconView {
    unsigned long window = 0;
    wxRect screenRect;
    TrayPicture picture = TrayPicture::Other;
};

class Desktop {
public:
    explicit Desktop(const char* displayName = nullptr);  // null: $DISPLAY
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool IsConnected() const { return m_display != nullptr; }

    // The managed window with exactly this title, or 0.
    unsigned long FindClient(const wxString& title) const;
    ClientState StateOf(const wxString& title) const;
    // A UTF-8 text property of the window (such as _NET_STARTUP_ID), "" when it has none.
    wxString TextProperty(unsigned long window, const char* name) const;
    // The window's own rectangle on screen: what it draws, without the decorations.
    wxRect ContentRect(unsigned long window) const;
    // The outer rectangle on screen, window manager decorations included.
    wxRect FrameRect(unsigned long window) const;

    // The window manager's close request (what the close button and `wmctrl -c` send).
    void RequestClose(unsigned long window) const;
    // The minimise request of a taskbar or `xdotool windowminimize`.
    void RequestMinimise(unsigned long window) const;

    // Icons embedded in the notification area and mapped there.
    std::vector<TrayIconView> TrayIcons() const;

private:
    _XDisplay* m_display = nullptr;
};

// Records, from the moment it is made, which windows the window manager takes over (shown
// top-level windows) and which the notification area embeds (tray icons), in order.
class WindowEventLog {
public:
    enum class Kind { Managed, Embedded };
    struct Entry {
        Kind kind;
        unsigned long window;
    };

    explicit WindowEventLog(const char* displayName = nullptr);
    ~WindowEventLog();
    WindowEventLog(const WindowEventLog&) = delete;
    WindowEventLog& operator=(const WindowEventLog&) = delete;

    // Everything seen since the log was made (or last read), in server order.
    std::vector<Entry> Read();
    static int Count(const std::vector<Entry>& entries, Kind kind);

private:
    _XDisplay* m_display = nullptr;
    std::vector<unsigned long> m_frames;  // top-level windows made since the start: WM frames
};
