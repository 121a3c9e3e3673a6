// The tasks of one source folder in a run: one listing, made at the first task and shared by
// the later ones.
#pragma once

#include "engine/Engine.h"
#include "engine/Outcome.h"

namespace engine {

class SourceListing;

// Runs the tasks of `source` in order, reporting each to `observer` and appending it to
// `report`. `listing` is used as it is when it holds entries (a later task of the same
// source); otherwise the source is listed into it. Files are copied by `fileWorkers` threads
// (0: FileWorkersFor(0)). A task that makes no progress for `answerLimit` is given up as not
// answering (see StallWatch.h); the next task lists the source afresh.
Outcome RunSourceTasks(const SourceSpec& source, RunObserver& observer, const CancelToken& cancel,
                       SourceListing& listing, RunReport& report, const MachineFacts& machine = MachineFacts(),
                       unsigned fileWorkers = 1, std::chrono::milliseconds answerLimit = DefaultAnswerLimit);

}  // namespace engine
