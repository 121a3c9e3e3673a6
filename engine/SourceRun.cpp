#include "engine/SourceRun.h"

#include "engine/MirrorTask.h"
#include "engine/SourceListing.h"
#include "engine/TaskScope.h"

#include <ctime>

namespace engine {

bool RunSourceTasks(const SourceSpec& source, RunObserver& observer, const CancelToken& cancel,
                    SourceListing& listing, RunReport& report)
{
    for (const TaskSpec& task : source.tasks) {
        if (cancel.Requested())
            return true;
        TaskScope scope(observer, cancel, source.source, task.backup, task.quiet);
        TaskResult result;
        result.source = source.source;
        result.backup = task.backup;

        // A listing that found nothing is tried again for the next task.
        size_t listedCount = listing.Size();
        bool interrupted = false;
        if (listing.Empty()) {
            Progress listingProgress;
            listingProgress.phase = Phase::Listing;
            scope.Report(listingProgress);
            listedCount = ListSourceFolder(source.sourcePath, listing, &scope, interrupted);
        }
        if (interrupted) {
            listing.Clear();  // half a listing is no ground for copying or clearing
            result.skipped = true;
            result.cancelled = true;
        } else if (listedCount == 0) {
            result.listedNothing = true;
        } else {
            MirrorTask(scope, task, source.sourcePath, listing, listedCount, result);
        }
        result.endedAt = std::int64_t(std::time(nullptr));
        report.tasks.push_back(result);
        observer.OnTaskFinished(result);
        if (result.cancelled)
            return true;
    }
    return false;
}

}  // namespace engine
