// The copy phase of a task: every listed source file whose backup copy is missing or has a
// different modification time or size is copied into the backup folder.
#pragma once

#include "engine/TargetTraits.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class ExclusionAnswers;
class ExclusionMasks;
struct RunCounters;
class SourceListing;
class TaskScope;

struct CopyOptions {
    bool exclude = true;          // skip files that match the task's masks
    bool ignoreFileTime = false;  // copy every file, whatever the times say
    unsigned workers = 1;         // threads that read statuses and copy (1: the calling thread)
    TargetTraits target;  // how the backup folder keeps names and times
};

// Runs the phase over `listing`, which loses the entries of files that turn out gone, and
// moves those that are empty or not regular to its uncopied files. `listedCount` is the
// number the phase's title shows. Files are worked on by `options.workers` threads; the
// listing, the counters, the reports and their order come out as with one. `answers` receives
// the outcome of the exclusion test of each entry the listing keeps. `permissionsNotKept` is
// set when the drive refused a copy's permission bits. Returns true when the run was cancelled.
bool RunCopyPhase(TaskScope& scope, SourceListing& listing, const std::string& backupPath,
                  std::size_t listedCount, const CopyOptions& options, const ExclusionMasks& masks,
                  RunCounters& counters, ExclusionAnswers& answers, bool& permissionsNotKept);

}  // namespace engine
