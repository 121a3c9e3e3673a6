// Engine errors told to the user: every one is named on stderr; those of tasks whose
// "No warnings" switch is off also go to the framework log, which shows them in a box where
// the window has one. Called on the GUI thread only.
#pragma once

#include "engine/Engine.h"

void ReportEngineError(const engine::EngineError& error);

struct JournalProblem;
// The run journal could not be written (said on stderr by the run session already): the
// window's log tells it too, unless that log writes to stderr itself.
void ReportJournalProblem(const JournalProblem& problem);
