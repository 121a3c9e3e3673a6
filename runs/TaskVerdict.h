// Whether a finished task went wrong, decided in one place for everything that tells it: once
// mode's exit status, the notification at the end of a run and the console's report.
#pragma once

#include "engine/Engine.h"

enum class TaskVerdict {
    Succeeded,    // done, or nothing to do (no backup folder, the source itself)
    NoSource,     // the source was missing, empty or unreadable: nothing was done
    Errors,       // it counted errors (a drive not mounted among them)
    Cancelled,
};

TaskVerdict TaskVerdictOf(const engine::TaskResult& result);

// A run went wrong when it was cancelled or any of its tasks did not succeed.
bool RunFailed(const engine::RunReport& report);
