// The main window's controls, for tests that press, fill in and read them as a user would.
#pragma once

#include "ui/MainFrame.h"

class MainFrameTestPeer {
public:
    static const MainControls& Controls(const MainFrame& frame) { return frame; }
    // What the run controller shows of a run's progress.
    static void ShowProgress(MainFrame& frame, const wxString& text) { frame.ShowProgress(text); }
};

inline const MainControls& Controls(const MainFrame& frame)
{
    return MainFrameTestPeer::Controls(frame);
}

inline const MainControls& Controls(const MainFrame* frame)
{
    return MainFrameTestPeer::Controls(*frame);
}
