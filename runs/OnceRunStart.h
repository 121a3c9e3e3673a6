// Once mode starts the run of its due tasks as soon as the settings are read, beside the
// toolkit's own start-up (loading it, fonts, the tray, mapping the window) rather than after
// it. The window takes the run over once it is made and shows it once it is on the screen.
#pragma once

#include "runs/JobBuilder.h"
#include "runs/RunWorker.h"

#include <memory>

struct StartedRun {
    std::unique_ptr<RunWorker> worker;  // null when no task is due
    PlannedRun plan;
};

// Plans the due tasks from the settings store and starts them on a worker whose events are
// held until the window releases them; `post` takes them to the GUI thread. `beforeStart`
// sees the worker just before its run starts (to let signals cancel it).
StartedRun StartOnceRun(RunWorker::Post post, const std::function<void(RunWorker&)>& beforeStart = {});

// Runs a call on the GUI thread through the application's event queue.
void PostToApplication(std::function<void()> call);
