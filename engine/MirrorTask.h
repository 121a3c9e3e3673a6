// One backup task: brings the backup folder up to date with its source folder and clears it
// when the task says so.
#pragma once

#include "engine/Engine.h"

#include <wx/datetime.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class SourceListing;
class TaskScope;

// Runs `task` with the listing of the source folder at `sourcePath` (bytes); `listedCount` is
// the number of entries the listing had when handed over; files are copied by `fileWorkers`
// threads. Fills the counters, `skipped`, `cancelled` and `clearingRefused` of `result`.
void MirrorTask(TaskScope& scope, const TaskSpec& task, const std::string& sourcePath,
                SourceListing& listing, std::size_t listedCount, const MachineFacts& machine,
                unsigned fileWorkers, TaskResult& result);

// The clearing cutoff of a task started at `start` with a clearing age of `days`: the same
// clock time that many calendar days earlier, in seconds since the epoch. None when no file
// can be that old: the age reaches back before the clock's start (1970), or is negative
// (a damaged value, never a reason to clear early).
std::optional<std::int64_t> ClearingCutoff(const wxDateTime& start, long days);

}  // namespace engine
