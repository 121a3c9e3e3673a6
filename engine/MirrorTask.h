// One backup task: brings the backup folder up to date with its source folder, clears it
// when the task says so, and stores the task's summary.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>

class RunView;
class SourceListing;

// Runs task (`source`, `backup`) with the listing of the source folder at `sourcePath`;
// `listedCount` is the number of entries the listing had when handed over and `exclude` the
// task's exclusion switch. Returns true when the run was cancelled during this task.
bool MirrorTask(RunView& view, int source, int backup, const wxString& sourcePath, SourceListing& listing,
                size_t listedCount, bool exclude);

// The clearing cutoff of a task started at `start` with a clearing age of `days`: the same
// clock time that many calendar days earlier, in seconds since the epoch.
std::int64_t ClearingCutoff(const wxDateTime& start, long days);
