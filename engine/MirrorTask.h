// One backup task: brings the backup folder up to date with its source folder and clears it
// when the task says so.
#pragma once

#include "engine/Engine.h"

#include <wx/datetime.h>

#include <cstdint>
#include <optional>

namespace engine {

struct RunMode;
struct TaskRun;

// Runs the task of `run` with the listing of its source folder. Sets up what the steps learn
// when the task starts (the drive's traits, the masks, the clock), then copies and clears.
// Fills the counters, `skipped`, `cancelled` and `clearingRefused` of the run's result. With
// the task's versions on, versions past their age go first. A dry run writes nothing: the
// drive's traits are guessed from its file system's type instead of probed.
void MirrorTask(TaskRun& run, const MachineFacts& machine, const RunMode& mode);

// The clearing cutoff of a task started at `start` with a clearing age of `days`: the same
// clock time that many calendar days earlier, in seconds since the epoch. None when no file
// can be that old: the age reaches back before the clock's start (1970), or is negative
// (a damaged value, never a reason to clear early).
std::optional<std::int64_t> ClearingCutoff(const wxDateTime& start, long days);

}  // namespace engine
