// The main window's controls, for tests that press, fill in and read them as a user would.
#pragma once

#include "settings/SettingsStore.h"
#include "ui/MainFrame.h"

class MainFrameTestPeer {
public:
    static const MainControls& Controls(const MainFrame& frame) { return frame; }
    // What the run controller shows of a run's progress.
    static void ShowProgress(MainFrame& frame, const wxString& text) { frame.ShowProgress(text); }
    // Loading and storing the options of a task, as selecting and leaving it does.
    static TaskOptionsEditing& Options(MainFrame& frame) { return frame.m_options; }
    // The store the window reads and writes.
    static SettingsStore& Store(const MainFrame& frame) { return frame.m_store; }
};

inline const MainControls& Controls(const MainFrame& frame)
{
    return MainFrameTestPeer::Controls(frame);
}

inline const MainControls& Controls(const MainFrame* frame)
{
    return MainFrameTestPeer::Controls(*frame);
}
