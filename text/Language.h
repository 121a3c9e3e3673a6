// Which language the interface speaks. The language is chosen once at start-up and owned
// here; every text is built in it (see text/Texts.h).
#pragma once

#include <wx/string.h>

// Simplified Chinese when the first non-empty of LC_ALL, LC_MESSAGES and LANG names
// language zh with territory CN (any encoding or modifier); English otherwise.
// Works whether or not that locale is installed.
int DetectUiLanguage();

// The same rule for one locale name, e.g. "zh_CN.UTF-8".
bool IsSimplifiedChineseLocaleName(const wxString& name);

// The interface language (a wxLanguage value); English until start-up sets it. Any thread
// may read it.
int UiLanguage();
void SetUiLanguage(int language);

bool IsChineseUi();
