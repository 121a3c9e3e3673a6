// One task as its steps run it: the task and its folders, whom to tell and when to stop, what
// the backup drive keeps, and what the steps have found so far. The steps (case renames, copy,
// clearing) take it whole rather than each a list of its parts.
#pragma once

#include "engine/Engine.h"
#include "engine/ExclusionAnswers.h"
#include "engine/ExclusionMasks.h"
#include "engine/NameFolding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class SourceListing;
class TaskScope;

// When a backup file without its source file may go. Its age counts from the run that first
// found it so (see OrphanRecord).
struct ClearingClock {
    std::int64_t now = 0;  // the task's start: recorded for files found orphaned in this run
    // Files first found orphaned at or before this time go; none: nothing is old enough yet.
    std::optional<std::int64_t> cutoff;
};

struct TaskRun {
    TaskRun(TaskScope& taskScope, const TaskSpec& taskSpec, const std::string& source, SourceListing& sourceListing,
            TaskResult& taskResult)
        : scope(taskScope), task(taskSpec), sourcePath(source), listing(sourceListing), result(taskResult)
    {
    }

    TaskScope& scope;               // whom to tell, when to stop
    const TaskSpec& task;           // the backup path and the options
    const std::string& sourcePath;  // bytes, as the task gives it
    SourceListing& listing;         // the copy phase drops the files that turn out gone
    TaskResult& result;             // the counters and what the steps found

    bool dryRun = false;          // report and count what would be done; write nothing
    std::string versionRun;       // the folder of this run's kept versions; empty: versions off
    std::size_t listedCount = 0;  // the listing's entries when handed over: the copy phase's title
    unsigned fileWorkers = 1;     // threads that read statuses and copy

    // Learned when the task starts.
    TargetTraits target;                 // how the backup folder keeps names and times
    ExclusionMasks masks;                // the task's masks, whether its exclusion is on or not
    ClearingClock clock;                 // read once, at the start
    // Kept versions from a run at or before this time go; none: none is old enough.
    std::optional<std::int64_t> versionCutoff;
    std::optional<FoldedSource> folded;  // the source's names as a drive that folds case sees them

    // Found by the copy phase with `masks` (only when exclusion is on), for the clearing.
    ExclusionAnswers answers;
};

}  // namespace engine
