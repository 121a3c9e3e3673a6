// The texts of a run: the status line while it works, the summary a task leaves behind and
// its failures, formatted from the engine's reports and the paths the user typed.
#pragma once

#include "engine/Engine.h"

#include <wx/string.h>

#include <cstdint>

// The status line (and busy tray tooltip) for `progress`. `sourcePath` is the folder being
// listed or the task's source, `backupPath` the task's backup folder (unused while listing).
wxString ProgressText(const engine::Progress& progress, const wxString& sourcePath, const wxString& backupPath);

// The copy loop's title: "/home/ann->/media/b(120)".
wxString CopyingTitle(const wxString& sourcePath, const wxString& backupPath, long listedCount);

// "2005-06-14 21:07:45", local time.
wxString SummaryTime(std::int64_t secondsSinceEpoch);

// What a finished task leaves as its status text: the error-or-empty message when its source
// gave nothing to copy (whatever its backup folder), else its counters with the time it ended.
// Empty for a task that was skipped (no backup folder, or the backup folder is the source
// itself): it leaves none. A drive that kept no permissions is said once, before the counters.
wxString TaskEndText(const engine::TaskResult& result, const wxString& sourcePath);

// A failure in the framework's own words (its catalogue translates them) where it has words
// for it, else in the program's, with the system's reason where there is one, e.g. "Failed to
// copy the file 'a' to 'b' (error 28: No space left on device)"; a name or size the drive
// refused is said in plain words instead of the system's ("the drive does not allow this name").
wxString EngineErrorText(const engine::EngineError& error);
