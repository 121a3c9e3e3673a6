// The narrow seam through which a run reaches the window: the Backup Now toggle (busy flag
// and cancel switch), the status line, the progress gauge, the busy cursor and event
// dispatch. The main window provides it; tests provide their own.
#pragma once

#include <wx/string.h>

class FolderRecords;

class RunView {
public:
    virtual ~RunView() = default;

    virtual FolderRecords& Records() = 0;

    // The Backup Now toggle is pressed: a run is in progress and not cancelled. Cheap.
    virtual bool IsRunPressed() const = 0;
    // Let the window handle pending events (wxApp::Yield).
    virtual void DispatchEvents() = 0;
    // Shows a progress text on the status line (and as the tray tooltip).
    virtual void ShowProgress(const wxString& text) = 0;

    virtual void SetGaugeRange(int range) = 0;
    virtual void SetGaugeValue(int value) = 0;
    virtual int GetGaugeRange() const = 0;

    virtual void BeginBusy() = 0;  // busy cursor on
    virtual void EndBusy() = 0;    // busy cursor off

    // A task has ended with `errors` counted, or without a source to copy (`listedNothing`).
    virtual void TaskEnded(int source, int backup, int errors, bool listedNothing) {}
};
