/*
 * Turns a run's report into success or failure by the verdict of RunFailed.
 */
#include "cli/OnceStatus.h"

#include "runs/TaskVerdict.h"

OnceStatus OnceStatusOf(const engine::RunReport& report)
{
    return RunFailed(report) ? OnceFailed : OnceSucceeded;
}
