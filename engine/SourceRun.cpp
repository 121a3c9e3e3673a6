#include "engine/SourceRun.h"

#include "engine/DriveMounts.h"
#include "engine/MirrorTask.h"
#include "engine/SourceListing.h"
#include "engine/TaskRun.h"
#include "engine/TaskScope.h"

#include <ctime>

namespace engine {

namespace {

void Finish(TaskResult& result, RunReport& report, RunObserver& observer)
{
    result.endedAt = std::int64_t(std::time(nullptr));
    report.tasks.push_back(result);
    observer.OnTaskFinished(result);
}

// The backup folders of the source's tasks: the listing leaves them out.
std::vector<std::string> BackupFoldersOf(const SourceSpec& source)
{
    std::vector<std::string> folders;
    for (const TaskSpec& task : source.tasks)
        folders.push_back(task.backupPath);
    return folders;
}

}  // namespace

Outcome RunSourceTasks(const SourceSpec& source, RunObserver& observer, const CancelToken& cancel,
                       SourceListing& listing, RunReport& report, const MachineFacts& machine, unsigned fileWorkers)
{
    // An unplugged source drive is judged once: neither listed nor cleared against.
    const std::string unmountedSource = UnmountedDriveOf(source.sourcePath, machine.mountRoots);
    for (const TaskSpec& task : source.tasks) {
        if (cancel.Requested())
            return Outcome::Cancelled;
        TaskScope scope(observer, cancel, source.source, task.backup, task.quiet);
        TaskResult result;
        result.source = source.source;
        result.backup = task.backup;

        result.unmountedFolder = unmountedSource.empty() ? UnmountedDriveOf(task.backupPath, machine.mountRoots)
                                                         : unmountedSource;
        if (!result.unmountedFolder.empty()) {
            // Nothing is created, written or cleared on the root file system below it.
            result.driveNotMounted = true;
            scope.CountedError(result.counters, ErrorKind::DriveNotMounted, result.unmountedFolder, 0);
            Finish(result, report, observer);
            continue;
        }

        // A listing that found nothing is tried again for the next task.
        size_t listedCount = listing.Size();
        Outcome listed = Outcome::Done;
        if (listing.Empty()) {
            Progress listingProgress;
            listingProgress.phase = Phase::Listing;
            scope.Report(listingProgress);
            listedCount = ListSourceFolder(source.sourcePath, listing, &scope, listed, BackupFoldersOf(source));
        }
        if (listed == Outcome::Cancelled) {
            listing.Clear();  // half a listing is no ground for copying or clearing
            result.skipped = true;
            result.cancelled = true;
        } else if (listedCount == 0) {
            result.listedNothing = true;
        } else {
            TaskRun run(scope, task, source.sourcePath, listing, result);
            run.listedCount = listedCount;
            run.fileWorkers = FileWorkersFor(fileWorkers);
            MirrorTask(run, machine);
        }
        Finish(result, report, observer);
        if (result.cancelled)
            return Outcome::Cancelled;
    }
    return Outcome::Done;
}

}  // namespace engine
