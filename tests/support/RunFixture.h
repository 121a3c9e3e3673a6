// The real main window with a tray icon over a settings file of the test's making, and the
// means to start runs and look at what they left in the store.
#pragma once

#include "IniText.h"
#include "RecordingTrayIcon.h"
#include "WindowFixture.h"

#include <functional>
#include <string>

class RunFixture : public WindowFixture {
protected:
    void SetUp() override;

    // Writes `ini` and opens the window over it.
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
    // Runs `action` at the first event dispatch of the next run, which `run` then starts.
    void DuringRun(const std::function<void()>& action, const std::function<void()>& run);
    // Sends the status bar the minute timer's tick, as the timer itself does.
    void Tick();
    // How often the tray showed `text` as its tooltip.
    int TimesShown(const wxString& text) const;
};
