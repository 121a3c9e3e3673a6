/*
 * Reduces a task's flags and error count to one verdict, and a run's report to failed or not.
 */
#include "runs/TaskVerdict.h"

TaskVerdict TaskVerdictOf(const engine::TaskResult& result)
{
    if (result.listedNothing)
        return TaskVerdict::NoSource;
    // Tested before the cancel: a cancelled task with 2 errors counts as Errors.
    if (result.counters.errors > 0)
        return TaskVerdict::Errors;
    if (result.cancelled)
        return TaskVerdict::Cancelled;
    return TaskVerdict::Succeeded;
}

bool RunFailed(const engine::RunReport& report)
{
    if (report.cancelled)
        return true;
    for (const engine::TaskResult& task : report.tasks) {
        if (TaskVerdictOf(task) != TaskVerdict::Succeeded)
            return true;
    }
    return false;
}
