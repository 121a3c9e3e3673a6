/*
 * Reads the stored sources and tasks and copies the due ones into a job of plain specs. PlanRun
 * walks the sources, PlanSource walks the tasks of one source, and IsDue judges each enabled task
 * by its trigger. Beside the job, the plan notes for each visited source how its last enabled task
 * was judged, which EndedAtDueSource reads after the run. PlanOnceRun builds on PlanRun and can
 * then narrow the job to one backup folder.
 */
#include "runs/JobBuilder.h"

#include "base/PathBytes.h"
#include "settings/FolderRecords.h"

#include <algorithm>

namespace {

engine::TaskSpec ReadTask(FolderRecords& r, TaskRef ref, const TaskOptions& options)
{
    engine::TaskSpec task;
    task.source = ref.source;
    task.backup = ref.backup;
    task.backupPath = PathToBytes(r.BackupPath(ref));
    task.exclude = options.exclude;
    task.masks = PathToBytes(options.excludeText);
    // A task whose options were found twice in the file does not clear until it is mended.
    task.clear = options.clear && !r.IsTaskHeld(ref.source, ref.backup);
    task.clearDays = options.clearDays;
    task.ignoreFileTime = options.ignoreFileTime;
    task.quiet = options.quiet;
    task.keepVersions = options.keepVersions;
    task.versionDays = options.versionDays;
    return task;
}

// Whether a task with `options` is due for `trigger`; `elapsedMinutes` is the minute counter.
bool IsDue(const TaskOptions& options, RunTrigger trigger, long elapsedMinutes)
{
    switch (trigger) {
    case TriggerStart:
        return options.whenStart;
    case TriggerExit:
        return options.whenExit;
    // A period of 15 comes due when the counter is 0, 15, 30 and so on.
    case TriggerTimer:
        // A hand-edited period below 1 never comes due on the timer (and never divides by 0).
        return options.every && options.everyMinutes >= 1 && elapsedMinutes % options.everyMinutes == 0;
    case TriggerManual:
        return true;
    // A once run stands for both start and exit, so either switch is enough; a task with both is
    // still planned a single time.
    case TriggerOnce:
        return options.whenStart || options.whenExit;
    }
    return false;
}

// The due tasks of one source; `backup` >= 0 takes only that one (no range check: an index
// beyond the stored backup folders gives a task without a path, which does nothing).
engine::SourceSpec PlanSource(FolderRecords& r, const RunRequest& request, int source, int backup, bool& lastDue)
{
    engine::SourceSpec sourceSpec;
    sourceSpec.source = source;
    lastDue = false;
    // A disabled source comes back without tasks and with lastDue false, so PlanRun still lists it
    // but keeps it out of the job.
    if (r.SourceDisabled(source))
        return sourceSpec;
    sourceSpec.sourcePath = PathToBytes(r.SourcePath(source));
    const int count = r.CountBackupFolders(source);
    const int first = backup >= 0 ? backup : 0;
    const int end = backup >= 0 ? backup + 1 : count;
    // With backup 2 the range is 2 to 3, a single pass; with -1 it is 0 to count. A source without
    // backup folders gets no pass, even when one backup is asked for.
    for (int m = first; count > 0 && m < end; ++m) {
        const TaskRef ref{source, m};
        const TaskOptions options = r.Task(ref);
        // Skipped before lastDue is set: a due task followed by a disabled one leaves it true.
        if (options.disabled)
            continue;
        lastDue = IsDue(options, request.trigger, request.elapsedMinutes);
        if (lastDue)
            sourceSpec.tasks.push_back(ReadTask(r, ref, options));
    }
    return sourceSpec;
}

}  // namespace

bool IsTaskDue(FolderRecords& records, RunTrigger trigger, long elapsedMinutes, int source, int backup)
{
    // Only the trigger's own switches are judged; whether the source or the task is disabled is
    // not looked at.
    return IsDue(records.Task({source, backup}), trigger, elapsedMinutes);
}

PlannedRun PlanRun(FolderRecords& records, int sourceCount, const RunRequest& request)
{
    PlannedRun plan;
    const bool onlyOne = request.onlySource >= 0;
    const int first = onlyOne ? request.onlySource : 0;
    const int end = onlyOne ? request.onlySource + 1 : sourceCount;
    for (int s = first; s < end; ++s) {
        bool lastDue = false;
        engine::SourceSpec sourceSpec = PlanSource(records, request, s, onlyOne ? request.onlyBackup : -1, lastDue);
        // Recorded before the test for tasks, so a source with nothing due is listed here though
        // the job leaves it out.
        plan.sources.push_back({s, lastDue});
        if (!sourceSpec.tasks.empty())
            plan.job.sources.push_back(std::move(sourceSpec));
    }
    return plan;
}

// With sources 0, 1 and 2 planned, a finished run is judged by source 2, and one cancelled with
// its last result from source 1 by source 1. Cancelled before any result, it is judged by the
// first source of the job.
bool EndedAtDueSource(const PlannedRun& plan, const engine::RunReport& report)
{
    if (plan.sources.empty())
        return true;
    // A cancelled run stops at the source of its last task; a finished one looked at all.
    int last = plan.sources.back().source;
    if (report.cancelled && !report.tasks.empty())
        last = report.tasks.back().source;
    else if (report.cancelled && plan.HasTasks())
        last = plan.job.sources.front().source;
    for (const PlannedRun::SourceOutcome& outcome : plan.sources) {
        if (outcome.source == last)
            return outcome.lastTaskDue;
    }
    return true;
}

namespace {

std::string WithoutTrailingSlash(std::string path)
{
    // "/a//" becomes "/a", while "/" alone stays, because the size test keeps the root.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool SameBackupFolder(const std::string& taskPath, const std::string& asked)
{
    // An empty asked path matches nothing, not even a task whose own path is empty.
    return !asked.empty() && WithoutTrailingSlash(taskPath) == WithoutTrailingSlash(asked);
}

}  // namespace

PlannedRun PlanOnceRun(wxConfigBase& store, const std::optional<std::string>& onlyBackupFolder)
{
    FolderRecords records(store);
    records.LoadSources();
    RunRequest request;
    request.trigger = TriggerOnce;
    PlannedRun plan = PlanRun(records, records.SourceCount(), request);
    if (!onlyBackupFolder)
        return plan;
    // Only the job is narrowed; plan.sources still lists every source visited. A source left
    // without tasks must go, because HasTasks counts sources, not tasks.
    std::vector<engine::SourceSpec> kept;
    for (engine::SourceSpec& source : plan.job.sources) {
        auto& tasks = source.tasks;
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                                   [&](const engine::TaskSpec& task) { return !SameBackupFolder(task.backupPath, *onlyBackupFolder); }),
                    tasks.end());
        if (!tasks.empty())
            kept.push_back(std::move(source));
    }
    plan.job.sources = std::move(kept);
    return plan;
}

bool HasBackupFolder(wxConfigBase& store, const std::string& path)
{
    // No switch is read here, so a folder of a disabled task counts too: this can be true while
    // PlanOnceRun for the same folder gives no task.
    FolderRecords records(store);
    records.LoadSources();
    for (int s = 0; s < records.SourceCount(); ++s) {
        for (int b = 0; b < records.CountBackupFolders(s); ++b) {
            if (SameBackupFolder(PathToBytes(records.BackupPath({s, b})), path))
                return true;
        }
    }
    return false;
}
