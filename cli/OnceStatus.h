// The exit statuses of once mode, for schedulers (cron, systemd): success, failure, nothing
// to do and another instance, told apart. The window's once mode and the console's share them.
#pragma once

#include "engine/Engine.h"

enum OnceStatus {
    OnceSucceeded = 0,     // every due task completed without errors
    OnceFailed = 1,        // a task counted errors, found its source empty or missing, or the run was cancelled
    OnceNothingToRun = 2,  // no Brisvane.ini, or no task with When start or When exit on
    OnceAlreadyRunning = 3,  // another Brisvane of this user is running: nothing was backed up
};

OnceStatus OnceStatusOf(const engine::RunReport& report);
