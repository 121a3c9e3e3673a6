#include "engine/MirrorTask.h"

#include "engine/BackupCopy.h"
#include "engine/BackupPlacement.h"
#include "engine/CaseRenames.h"
#include "engine/ClearBackupFolder.h"
#include "engine/CopyPhase.h"
#include "engine/ExclusionAnswers.h"
#include "engine/ExclusionMasks.h"
#include "engine/NameFolding.h"
#include "engine/PathText.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"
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

void MirrorTask(TaskScope& scope, const TaskSpec& task, const std::string& sourcePath,
                SourceListing& listing, size_t listedCount, const MachineFacts& machine,
                unsigned fileWorkers, TaskResult& result)
{
    const std::string& backupPath = task.backupPath;
    if (backupPath.empty() || PathFromBytes(backupPath).CmpNoCase(PathFromBytes(sourcePath)) == 0 ||
        IsSameFolder(backupPath, listing)) {
        result.skipped = true;
        return;
    }
    // Judged before anything is made: a backup folder that already holds more than the backup.
    const bool holdsMore = HoldsMoreThanBackup(backupPath, sourcePath, machine.homeFolder);
    MakeFolderPath(backupPath, scope);

    // The clock is read when the task starts.
    const wxDateTime start = wxDateTime::Now();
    ClearingClock clock;
    clock.now = std::int64_t(start.GetValue().GetValue() / 1000);
    clock.cutoff = ClearingCutoff(start, task.clearDays);
    const ExclusionMasks masks(PathFromBytes(task.masks));
    CopyOptions options;
    options.exclude = task.exclude;
    options.ignoreFileTime = task.ignoreFileTime;
    options.workers = fileWorkers;
    options.target = machine.probeTarget(backupPath);
    // Where the drive does not tell upper from lower case, backup copies take the spelling
    // their source has now, so that a rename in case only keeps them.
    std::optional<FoldedSource> folded;
    if (options.target.foldsCase) {
        folded.emplace(listing);
        RenameToSourceCase(backupPath, *folded, listing.RootId(), options.target.renameSetsTime,
                           options.target.folderRenameKeepsContents, scope.Token());
    }

    RunCounters& counters = result.counters;
    ExclusionAnswers answers;  // found by the copy phase with `masks`, only when exclusion is on
    bool cancelled = RunCopyPhase(scope, listing, backupPath, listedCount, options, masks, counters, answers,
                                  result.permissionsNotKept);
    if (!cancelled && task.clear) {
        if (holdsMore) {
            result.clearingRefused = true;
        } else if (SourceStillThere(listing)) {
            // With exclusion off, nothing counts as excluded: what was copied stays.
            const ExclusionMasks none;
            cancelled = ClearBackupFolder(scope, sourcePath, backupPath, listing, task.exclude ? masks : none,
                                          answers, counters, clock, folded ? &*folded : nullptr);
        } else {
            // Files missing because the whole source went away are no reason to clear anything.
            scope.CountedError(counters, ErrorKind::SourceGoneNotCleared, sourcePath.empty() ? "/" : sourcePath,
                               0);
        }
    }
    result.cancelled = cancelled;
}

}  // namespace engine
