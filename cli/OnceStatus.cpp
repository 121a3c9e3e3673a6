#include "cli/OnceStatus.h"

OnceStatus OnceStatusOf(const engine::RunReport& report)
{
    if (report.cancelled)
        return OnceFailed;
    for (const engine::TaskResult& task : report.tasks) {
        if (task.cancelled || task.listedNothing || task.counters.errors > 0)
            return OnceFailed;
    }
    return OnceSucceeded;
}
