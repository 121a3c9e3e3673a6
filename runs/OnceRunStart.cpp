/*
 * Plans the due tasks and, if there are any, starts them on a new worker, handing plan and worker
 * back together.
 */
#include "runs/OnceRunStart.h"

#include <wx/app.h>

StartedRun StartOnceRun(RunWorker::Post post, const std::function<void(RunWorker&)>& beforeStart)
{
    StartedRun run;
    run.plan = PlanOnceRun();
    if (!run.plan.HasTasks())
        return run;
    run.worker = std::make_unique<RunWorker>(std::move(post));
    // Must come before Start, or early events could be posted before the window takes over.
    run.worker->HoldEvents();
    if (beforeStart)
        beforeStart(*run.worker);
    run.worker->Start(run.plan.job, RunWorker::Events());
    return run;
}

void PostToApplication(std::function<void()> call)
{
    wxTheApp->CallAfter(std::move(call));
}
