// Which tasks a run takes, read from the settings records into a job the engine can run on
// any thread: a snapshot made once, on the thread that owns the store.
#pragma once

#include "engine/Engine.h"
#include "runs/RunTrigger.h"

#include <optional>
#include <string>
#include <vector>

class FolderRecords;
class wxConfigBase;

struct RunRequest {
    RunTrigger trigger = TriggerManual;
    long elapsedMinutes = 0;  // the minute counter, for timer runs
    // Backup Now without "All": only this task (source, backup), whatever its switches say.
    int onlySource = -1;
    int onlyBackup = -1;
};

struct PlannedRun {
    engine::RunJob job;  // sources without a due task are left out
    // Each source the run looks at, in order, and whether the last of its tasks that is not
    // disabled is due: a run that ends at a source where that holds shows the selected source
    // again afterwards.
    struct SourceOutcome {
        int source;
        bool lastTaskDue;
    };
    std::vector<SourceOutcome> sources;

    bool HasTasks() const { return !job.sources.empty(); }
};

// Whether task (`source`, `backup`) is due for `trigger`; `elapsedMinutes` is the minute counter.
bool IsTaskDue(FolderRecords& records, RunTrigger trigger, long elapsedMinutes, int source, int backup);

// The due tasks of the `sourceCount` sources of `records` (disabled sources and tasks left out).
PlannedRun PlanRun(FolderRecords& records, int sourceCount, const RunRequest& request);

// The tasks once mode runs (due at start or exit), read from `store`; with `onlyBackupFolder`,
// only those whose backup folder is that path (bytes, as in the list; a trailing slash does not
// count).
PlannedRun PlanOnceRun(wxConfigBase& store, const std::optional<std::string>& onlyBackupFolder = std::nullopt);
// Whether some task of `store` has the backup folder `path` (compared as above).
bool HasBackupFolder(wxConfigBase& store, const std::string& path);

// Whether a run that planned `plan` and ended with `report` ended at a source whose last task
// that is not disabled was due (true when it looked at no source).
bool EndedAtDueSource(const PlannedRun& plan, const engine::RunReport& report);
