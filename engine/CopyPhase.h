// The copy phase of a task: every listed source file whose backup copy is missing or has a
// different modification time or size is copied into the backup folder.
#pragma once

#include "engine/Outcome.h"
#include "engine/TargetTraits.h"

namespace engine {

struct TaskRun;

// What the copy phase's workers read of a task: set from the task run when the phase starts.
struct CopyOptions {
    bool exclude = true;          // skip files that match the task's masks
    bool ignoreFileTime = false;  // copy every file, whatever the times say
    unsigned workers = 1;         // threads that read statuses and copy (1: the calling thread)
    TargetTraits target;          // how the backup folder keeps names and times
};

// Runs the phase over the run's listing, which loses the entries of files that turn out gone,
// and moves those that are empty or not regular to its uncopied files. The phase's title shows
// the run's `listedCount`. Files are worked on by the run's `fileWorkers` threads; the listing,
// the counters, the reports and their order come out as with one. The run's `answers` receive
// the outcome of the exclusion test of each entry the listing keeps; the result's
// `permissionsNotKept` is set when the drive refused a copy's permission bits.
Outcome RunCopyPhase(TaskRun& run);

}  // namespace engine
