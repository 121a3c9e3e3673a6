// Engine errors shown to the user through the framework log, in the framework's own words
// (its message catalogue translates them). Called on the GUI thread only.
#pragma once

#include "engine/Engine.h"

void LogEngineError(const engine::EngineError& error);

// An error of a task whose "No warnings" switch is on: no box, but a line on stderr, so that
// every counted error is still named somewhere.
void WriteEngineErrorToStderr(const engine::EngineError& error);
