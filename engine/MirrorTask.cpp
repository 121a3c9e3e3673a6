#include "engine/MirrorTask.h"

#include "engine/BackupCopy.h"
#include "engine/BackupPlacement.h"
#include "engine/CaseRenames.h"
#include "engine/ClearBackupFolder.h"
#include "engine/CopyPhase.h"
#include "engine/ExclusionMasks.h"
#include "engine/KeptVersions.h"
#include "engine/PathText.h"
#include "engine/SourceListing.h"
#include "engine/SourceRun.h"
#include "engine/TaskRun.h"
#include "engine/TaskScope.h"

#include <algorithm>

namespace engine {

namespace {

// The backup folder is the source folder under another spelling (a link, a trailing "/").
bool IsSameFolder(const std::string& backupPath, const SourceListing& listing)
{
    FileStatus status;
    int error = 0;
    const FileId* sourceId = listing.RootId();
    return sourceId && ReadStatus(backupPath.c_str(), status, error) && status.id == *sourceId;
}

// The source folder listed at the start of the task is still there: not gone, not replaced
// (an unmounted drive leaves an empty mount point behind).
bool SourceStillThere(const SourceListing& listing)
{
    FileStatus status;
    int error = 0;
    const FileId* listed = listing.RootId();
    const std::string root = listing.Root().empty() ? std::string("/") : listing.Root();
    return listed && ReadStatus(root.c_str(), status, error) && status.id == *listed;
}

}  // namespace

std::optional<std::int64_t> ClearingCutoff(const wxDateTime& start, long days)
{
    constexpr long SecondsPerDay = 86400;
    const std::int64_t startSeconds = std::int64_t(start.GetValue().GetValue() / 1000);
    // Beyond this the cutoff lies before the epoch (and the calendar arithmetic would overflow).
    if (days < 0 || startSeconds < 0 || days > startSeconds / SecondsPerDay + 1)
        return std::nullopt;
    const wxDateTime cutoff = start - wxDateSpan::Days(int(days));
    const std::int64_t seconds = std::int64_t(cutoff.GetValue().GetValue() / 1000);
    if (seconds < 0)
        return std::nullopt;
    return seconds;
}

void MirrorTask(TaskRun& run, const MachineFacts& machine, const RunMode& mode)
{
    const TaskSpec& task = run.task;
    const std::string& sourcePath = run.sourcePath;
    const std::string& backupPath = task.backupPath;
    TaskResult& result = run.result;
    if (backupPath.empty() || PathFromBytes(backupPath).CmpNoCase(PathFromBytes(sourcePath)) == 0 ||
        IsSameFolder(backupPath, run.listing)) {
        result.skipped = true;
        return;
    }
    // Judged before anything is made: a backup folder that already holds more than the backup.
    const bool holdsMore = HoldsMoreThanBackup(backupPath, sourcePath, machine.homeFolder);
    if (!run.dryRun)
        MakeFolderPath(backupPath, run.scope);

    // The clock is read when the task starts, unless the run gives its own.
    const wxDateTime start = mode.startedAt != 0 ? wxDateTime(time_t(mode.startedAt)) : wxDateTime::Now();
    run.clock.now = std::int64_t(start.GetValue().GetValue() / 1000);
    run.clock.cutoff = ClearingCutoff(start, task.clearDays);
    if (task.keepVersions) {
        run.versionRun = VersionRunFolderName(mode.versionTime != 0 ? mode.versionTime : run.clock.now);
        run.versionCutoff = ClearingCutoff(start, task.versionDays);
    }
    run.masks = ExclusionMasks(PathFromBytes(task.masks));
    run.target = run.dryRun ? machine.guessTarget(backupPath) : machine.probeTarget(backupPath);
    if (run.target.foldsCase)
        run.folded.emplace(run.listing);
    // Where the drive does not tell upper from lower case, backup copies take the spelling
    // their source has now, so that a rename in case only keeps them.
    if (run.target.foldsCase && !run.dryRun)
        RenameToSourceCase(run);

    Outcome outcome = ExpireVersions(run);
    if (outcome == Outcome::Done)
        outcome = RunCopyPhase(run);
    if (outcome == Outcome::Done && task.clear) {
        if (holdsMore) {
            result.clearingRefused = true;
        } else if (SourceStillThere(run.listing)) {
            outcome = ClearBackupFolder(run);
        } else {
            // Files missing because the whole source went away are no reason to clear anything.
            run.scope.CountedError(result.counters, ErrorKind::SourceGoneNotCleared,
                                   sourcePath.empty() ? "/" : sourcePath, 0);
        }
    }
    result.cancelled = outcome == Outcome::Cancelled;
}

}  // namespace engine
