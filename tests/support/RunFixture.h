// The real main window with a tray icon over a settings file of the test's making, and the
// means to start runs and look at what they left in the store.
#pragma once

#include "IniText.h"
#include "RecordingTrayIcon.h"
#include "RunGate.h"
#include "WindowFixture.h"

#include "runs/RunTrigger.h"

#include <functional>
#include <string>

class RunFixture : public WindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `ini` and opens the window over it, with `gate` seeing its runs.
    void OpenWith(const IniText& ini);
    // A folder below the scratch folder (not created).
    wxString Folder(const std::string& name) const { return scratch / wxString::FromUTF8(name); }

    // The stored status text of task `task` of source `source` (group names), or "<none>".
    wxString StoredStatus(const std::string& source, const std::string& task) const;
    // The task ran over a source folder that lists nothing: it holds the error text.
    bool RanOverNothing(const std::string& source, const std::string& task, const wxString& sourcePath) const;

    // A value as Brisvane.ini on disk holds it (not the open store), or "<none>".
    wxString FileValue(const wxString& key) const;

    // Presses Backup Now with the mouse and waits until the run it starts has ended.
    void PressBackupNow();
    // Starts a run for `trigger` and waits until it has ended.
    void RunToEnd(RunTrigger trigger);
    // Waits until the run in progress has ended (or the window is gone).
    void WaitForRunEnd();
    // Starts a run with `run`, holds it at its first report (or the first for which `when` is
    // true), lets the window show that report, runs `action` there and lets the run go on to
    // its end.
    void DuringRun(const std::function<void()>& action, const std::function<void()>& run,
                   const RunGate::When& when = RunGate::When());
    // Sends the status bar the minute timer's tick, as the timer itself does.
    void Tick();
    // How often the tray showed `text` as its tooltip.
    int TimesShown(const wxString& text) const;

    RunGate gate;
};
