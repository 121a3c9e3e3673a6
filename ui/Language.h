// Which language the interface speaks.
#pragma once

#include <wx/string.h>

// Simplified Chinese when the first non-empty of LC_ALL, LC_MESSAGES and LANG names
// language zh with territory CN (any encoding or modifier); English otherwise.
// Works whether or not that locale is installed.
int DetectUiLanguage();

// The same rule for one locale name, e.g. "zh_CN.UTF-8".
bool IsSimplifiedChineseLocaleName(const wxString& name);

bool IsChineseUi();
