// Engine errors shown to the user through the framework log, in the framework's own words
// (its message catalogue translates them). Called on the GUI thread only.
#pragma once

#include "engine/Engine.h"

void LogEngineError(const engine::EngineError& error);
