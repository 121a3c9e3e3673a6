// The tasks of one source folder in a run: one listing, made at the first task and shared by
// the later ones.
#pragma once

#include "engine/Engine.h"
#include "engine/Outcome.h"

namespace engine {

class SourceListing;

// What one run asks of all its tasks beyond their own options.
struct RunMode {
    bool dryRun = false;          // report and count what would be done; write nothing
    std::int64_t startedAt = 0;   // the clock of every task's clearing; 0: each task reads it
    std::int64_t versionTime = 0; // names the run's folder of kept versions; 0: the task's clock
};

// Runs the tasks of `source` in order, reporting each to `observer` and appending it to
// `report`. `listing` is used as it is when it holds entries (a later task of the same
// source); otherwise the source is listed into it. Files are copied by `fileWorkers` threads
// (0: FileWorkersFor(0)). A task that makes no progress for `answerLimit` is given up as not
// answering (see StallWatch.h); the next task lists the source afresh.
Outcome RunSourceTasks(const SourceSpec& source, RunObserver& observer, const CancelToken& cancel,
                       SourceListing& listing, RunReport& report, const MachineFacts& machine = MachineFacts(),
                       unsigned fileWorkers = 1, std::chrono::milliseconds answerLimit = DefaultAnswerLimit,
                       const RunMode& mode = RunMode());

}  // namespace engine
