// Once mode without a window: the framework's console part only (GTK is never touched), the
// same due tasks and the same engine as the window's once mode, results on the console, and
// Brisvane.ini left exactly as it was.
#pragma once

#include "cli/OnceStart.h"

// Runs once mode on the console; returns the exit status (cli/OnceStatus.h).
int RunOnceOnConsole(int argc, char** argv, const OnceOptions& options);
