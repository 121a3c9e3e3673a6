#include "engine/SourceRun.h"

#include "engine/DriveMounts.h"
#include "engine/MirrorTask.h"
#include "engine/SourceListing.h"
#include "engine/TaskRun.h"
#include "engine/StallWatch.h"
#include "engine/TaskScope.h"

#include <algorithm>
#include <ctime>
#include <memory>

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

// What the thread of one task owns: copies of its inputs, the listing it works on, its result.
struct TaskWork {
    TaskSpec task;
    std::string sourcePath;
    std::vector<std::string> backupFolders;
    std::string unmountedSource;  // the source's drive that is not mounted, or ""
    MachineFacts machine;
    unsigned fileWorkers = 1;
    RunMode mode;
    SourceListing listing;
    TaskResult result;
};

// One task, from the look at its drives to the end of its clearing.
void RunTask(TaskWork& work, RunObserver& observer, const CancelToken& cancel)
{
    const TaskSpec& task = work.task;
    TaskResult& result = work.result;
    SourceListing& listing = work.listing;
    TaskScope scope(observer, cancel, result.source, task.backup, task.quiet);
    result.unmountedFolder = work.unmountedSource.empty() ? UnmountedDriveOf(task.backupPath, work.machine.mountRoots)
                                                          : work.unmountedSource;
    if (!result.unmountedFolder.empty()) {
        // Nothing is created, written or cleared on the root file system below it.
        result.driveNotMounted = true;
        scope.CountedError(result.counters, ErrorKind::DriveNotMounted, result.unmountedFolder, 0);
        return;
    }

    // A listing that found nothing is tried again for the next task.
    size_t listedCount = listing.Size();
    Outcome listed = Outcome::Done;
    if (listing.Empty()) {
        Progress listingProgress;
        listingProgress.phase = Phase::Listing;
        scope.Report(listingProgress);
        listedCount = ListSourceFolder(work.sourcePath, listing, &scope, listed, work.backupFolders);
    }
    if (listed == Outcome::Cancelled) {
        listing.Clear();  // half a listing is no ground for copying or clearing
        result.skipped = true;
        result.cancelled = true;
    } else if (listedCount == 0) {
        result.listedNothing = true;
    } else {
        TaskRun run(scope, task, work.sourcePath, listing, result);
        run.dryRun = work.mode.dryRun;
        run.listedCount = listedCount;
        run.fileWorkers = FileWorkersFor(work.fileWorkers);
        MirrorTask(run, work.machine, work.mode);
    }
}

}  // namespace

JobRun::JobRun(const RunJob& job, RunObserver& observer, const CancelToken& cancel)
    : m_job(job), m_observer(observer), m_cancel(cancel)
{
    m_mode.dryRun = job.dryRun;
    m_mode.startedAt = job.startedAt;
    // One folder of kept versions for the whole run.
    m_mode.versionTime = job.startedAt != 0 ? job.startedAt : std::int64_t(std::time(nullptr));
}

Outcome JobRun::RunSource(const SourceSpec& source, SourceListing& listing)
{
    // An unplugged source drive is judged once: neither listed nor cleared against.
    const std::string unmountedSource = UnmountedDriveOf(source.sourcePath, m_job.machine.mountRoots);
    std::vector<std::string> backupFolders = BackupFoldersOf(source);
    for (const TaskSpec& task : source.tasks) {
        if (m_cancel.Requested())
            return Outcome::Cancelled;
        auto work = std::make_shared<TaskWork>();
        work->task = task;
        work->sourcePath = source.sourcePath;
        work->backupFolders = backupFolders;
        work->unmountedSource = unmountedSource;
        work->machine = m_job.machine;
        work->fileWorkers = m_job.fileWorkers;
        work->mode = m_mode;
        work->listing = std::move(listing);
        work->result.source = source.source;
        work->result.backup = task.backup;
        const WatchOutcome outcome = RunWatched(
            [work](RunObserver& taskObserver, const CancelToken& taskCancel) { RunTask(*work, taskObserver, taskCancel); },
            m_observer, m_cancel, m_job.answerLimit);

        TaskResult result;
        if (outcome.stuck) {
            // The thread left behind keeps its listing and result: the next task lists afresh,
            // and its listing no longer looks at the folder that does not answer.
            listing.Clear();
            backupFolders.erase(std::remove(backupFolders.begin(), backupFolders.end(), task.backupPath),
                                backupFolders.end());
            result.source = source.source;
            result.backup = task.backup;
            result.notAnswering = true;
            result.counters.errors = int(outcome.countedErrors);
            TaskScope scope(m_observer, m_cancel, source.source, task.backup, task.quiet);
            scope.CountedError(result.counters, ErrorKind::DriveNotAnswering, task.backupPath, 0);
            m_report.stuck.push_back(outcome.stuck);
        } else {
            listing = std::move(work->listing);
            result = work->result;
        }
        Finish(result, m_report, m_observer);
        if (result.cancelled)
            return Outcome::Cancelled;
    }
    return Outcome::Done;
}

}  // namespace engine
