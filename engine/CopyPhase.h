// The copy phase of a task: every listed source file whose backup copy is missing or has a
// different modification time is copied into the backup folder.
#pragma once

#include <cstddef>
#include <string>

class ExclusionMasks;
class SourceListing;
struct RunCounters;

namespace engine {
class TaskScope;
}

struct CopyOptions {
    bool exclude = true;          // skip files that match the task's masks
    bool ignoreFileTime = false;  // copy every file, whatever the times say
};

// Runs the phase over `listing`, which loses the entries of files that turn out empty, not
// regular or gone. `listedCount` is the number the phase's title shows. Returns true when the
// run was cancelled.
bool RunCopyPhase(engine::TaskScope& scope, SourceListing& listing, const std::string& backupPath,
                  std::size_t listedCount, const CopyOptions& options, const ExclusionMasks& masks,
                  RunCounters& counters);
