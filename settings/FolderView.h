// Where the window shows the values of the folder records: its controls (tests provide a
// stand-in). The records themselves never show anything.
#pragma once

#include "settings/TaskOptions.h"

#include <wx/string.h>

// The option controls that an accessor can show its value in.
enum class OptionControl {
    SourceDisabled,
    BackupDisabled,
    WhenStart,
    WhenExit,
    Every,
    EveryMinutes,
    Exclude,
    ExcludeText,
    Clear,
    ClearDays,
    Quiet,
    IgnoreFileTime,
    KeepVersions,
    VersionDays,
};

class FolderView {
public:
    virtual ~FolderView() = default;

    virtual void ShowFlag(OptionControl control, bool value) = 0;
    virtual void ShowText(OptionControl control, const wxString& text) = 0;
    // Entry `index` of the source list gets `path` as its text and the list shows it;
    // an entry that does not exist is left alone.
    virtual void ShowSourcePath(int index, const wxString& path) = 0;
    // Entry `index` of the backup list gets `path`, becomes selected and is scrolled to the top.
    virtual void ShowBackupPath(int index, const wxString& path) = 0;
    // Field 0 of the status line.
    virtual void ShowStatus(const wxString& text) = 0;
};

// Puts every option of `options` into its control.
void ShowTaskOptions(FolderView& view, const TaskOptions& options);
