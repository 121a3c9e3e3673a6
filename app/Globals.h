// The few process-wide values of the program, one copy each.
#pragma once

#include <wx/string.h>

class MainFrame;

extern MainFrame* g_mainFrame;        // the main window; set once by start-up, never cleared
extern int uiLanguage;                // wxLanguage of the interface texts, fixed at start-up
extern wxString g_windowTitle;        // "Brisvane V2.04"
extern long g_elapsedMinutes;         // idle minute ticks, summed over every session
extern bool g_exitRunDone;            // the exit run has been made; later closes skip it

extern const char* const g_version;   // "V2.04"
extern const char* const g_appName;   // "Brisvane"
extern const char* const g_vendorName;  // "Orlendis"
