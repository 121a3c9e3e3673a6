// What the desktop notification at the end of a run says: the tasks that counted errors or
// found their source empty or missing, one line each. A run where everything went well says
// nothing; a task with "No warnings" speaks only of a source that gave nothing.
#pragma once

#include "engine/Engine.h"

#include <wx/string.h>

#include <optional>

std::optional<wxString> RunNoticeText(const engine::RunJob& job, const engine::RunReport& report);
