#include "engine/MirrorTask.h"

#include "engine/BackupCopy.h"
#include "engine/ClearBackupFolder.h"
#include "engine/CopyPhase.h"
#include "engine/ExclusionMasks.h"
#include "engine/PathText.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"
#include "engine/TaskScope.h"

#include <algorithm>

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

std::int64_t ClearingCutoff(const wxDateTime& start, long days)
{
    return std::int64_t((start - wxDateSpan::Days(int(std::max(days, 0L)))).GetTicks());
}

void MirrorTask(engine::TaskScope& scope, const engine::TaskSpec& task, const std::string& sourcePath,
                SourceListing& listing, size_t listedCount, engine::TaskResult& result)
{
    const std::string& backupPath = task.backupPath;
    if (backupPath.empty() || PathFromBytes(backupPath).CmpNoCase(PathFromBytes(sourcePath)) == 0 ||
        IsSameFolder(backupPath, listing)) {
        result.skipped = true;
        return;
    }
    MakeFolderPath(backupPath, scope);

    // The cutoff is taken from the clock when the task starts.
    const std::int64_t cutoff = ClearingCutoff(wxDateTime::Now(), task.clearDays);
    const ExclusionMasks masks(PathFromBytes(task.masks));
    CopyOptions options;
    options.exclude = task.exclude;
    options.ignoreFileTime = task.ignoreFileTime;

    RunCounters& counters = result.counters;
    bool cancelled = RunCopyPhase(scope, listing, backupPath, listedCount, options, masks, counters);
    if (!cancelled && task.clear) {
        // Files missing because the whole source went away are no reason to clear anything.
        if (SourceStillThere(listing))
            cancelled = ClearBackupFolder(scope, sourcePath, backupPath, listing, masks, counters, cutoff);
        else
            ++counters.errors;
    }
    result.cancelled = cancelled;
}
