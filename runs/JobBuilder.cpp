#include "runs/JobBuilder.h"

#include "engine/PathText.h"
#include "settings/FolderRecords.h"
#include "settings/SettingsKeys.h"

namespace {

engine::TaskSpec ReadTask(FolderRecords& r, int s, int b)
{
    engine::TaskSpec task;
    task.source = s;
    task.backup = b;
    task.backupPath = engine::PathToBytes(r.AccessBackupPath(s, b, false, false, wxString()));
    task.exclude = r.AccessExclude(s, b, false, false, defaults::Exclude);
    task.masks = engine::PathToBytes(r.AccessExcludeText(s, b, false, false, defaults::ExcludeText));
    // A task whose options were found twice in the file does not clear until it is mended.
    task.clear = r.AccessClear(s, b, false, false, defaults::Clear) && !r.IsTaskHeld(s, b);
    task.clearDays = r.AccessClearDays(s, b, false, false, defaults::ClearDays);
    task.ignoreFileTime = r.AccessIgnoreFileTime(s, b, false, false, defaults::IgnoreFileTime);
    task.quiet = r.AccessQuiet(s, b, false, false, defaults::Quiet);
    return task;
}

// The due tasks of one source; `backup` >= 0 takes only that one (no range check: an index
// beyond the stored backup folders gives a task without a path, which does nothing).
engine::SourceSpec PlanSource(FolderRecords& r, const RunRequest& request, int source, int backup, bool& lastDue)
{
    engine::SourceSpec sourceSpec;
    sourceSpec.source = source;
    lastDue = false;
    if (r.AccessSourceDisabled(source, false, false, defaults::SourceDisabled))
        return sourceSpec;
    sourceSpec.sourcePath = engine::PathToBytes(r.AccessSourcePath(source, false, false, wxString()));
    const int count = r.CountBackupFolders(source);
    const int first = backup >= 0 ? backup : 0;
    const int end = backup >= 0 ? backup + 1 : count;
    for (int m = first; count > 0 && m < end; ++m) {
        if (r.AccessBackupDisabled(source, m, false, false, defaults::BackupDisabled))
            continue;
        lastDue = IsTaskDue(r, request.trigger, request.elapsedMinutes, source, m);
        if (lastDue)
            sourceSpec.tasks.push_back(ReadTask(r, source, m));
    }
    return sourceSpec;
}

}  // namespace

bool IsTaskDue(FolderRecords& r, RunTrigger trigger, long elapsedMinutes, int s, int b)
{
    switch (trigger) {
    case TriggerStart:
        return r.AccessWhenStart(s, b, false, false, defaults::WhenStart);
    case TriggerExit:
        return r.AccessWhenExit(s, b, false, false, defaults::WhenExit);
    case TriggerTimer: {
        if (!r.AccessEvery(s, b, false, false, defaults::Every))
            return false;
        const long minutes = r.AccessEveryMinutes(s, b, false, false, defaults::EveryMinutes);
        // A hand-edited period below 1 never comes due on the timer (and never divides by 0).
        return minutes >= 1 && elapsedMinutes % minutes == 0;
    }
    case TriggerManual:
        return true;
    case TriggerOnce:
        return r.AccessWhenStart(s, b, false, false, defaults::WhenStart) ||
               r.AccessWhenExit(s, b, false, false, defaults::WhenExit);
    }
    return false;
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
        plan.sources.push_back({s, lastDue});
        if (!sourceSpec.tasks.empty())
            plan.job.sources.push_back(std::move(sourceSpec));
    }
    return plan;
}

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

PlannedRun PlanOnceRun()
{
    FolderRecords records;
    records.Sources().Load();
    RunRequest request;
    request.trigger = TriggerOnce;
    return PlanRun(records, records.SourceCount(), request);
}
