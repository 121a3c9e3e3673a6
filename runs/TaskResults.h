// What a finished task leaves in the settings: its summary as the task's status text.
#pragma once

#include "engine/Engine.h"

#include <wx/string.h>

class FolderRecords;

// The status text of a finished task: the summary with its counts and end time, or the
// error text of a source that listed nothing; empty when the task did nothing (skipped).
wxString TaskStatusText(const engine::TaskResult& result, const wxString& sourcePath);

// Stores the status text of `result` (when it has one) as the task's status text. Returns what
// the status line shows then: the selected task's stored text (or the greeting), or empty when
// nothing was stored.
wxString StoreTaskResult(FolderRecords& records, const engine::TaskResult& result, const wxString& sourcePath);
