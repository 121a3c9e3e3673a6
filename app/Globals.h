// The few process-wide values of the program, one copy each.
#pragma once

#include <wx/string.h>

extern int uiLanguage;                // wxLanguage of the interface texts, fixed at start-up
extern wxString g_windowTitle;        // "Brisvane V2.04"

extern const char* const g_version;   // "V2.04"
extern const char* const g_appName;   // "Brisvane"
extern const char* const g_vendorName;  // "Orlendis"
