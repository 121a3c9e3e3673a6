// The folders of a run's job as text, for progress and result messages: a name that is not
// UTF-8 shows as private-use characters and converts back to its bytes.
#pragma once

#include "engine/Engine.h"

#include <wx/string.h>

// The folder of source `source` in `job`, or an empty text when the job has no such source.
wxString JobSourcePath(const engine::RunJob& job, int source);
// The backup folder of task (`source`, `backup`) in `job`, or an empty text.
wxString JobBackupPath(const engine::RunJob& job, int source, int backup);
