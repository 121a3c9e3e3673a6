#include "app/Globals.h"

#include <wx/intl.h>

MainFrame* g_mainFrame = nullptr;
int uiLanguage = wxLANGUAGE_ENGLISH;
wxString g_windowTitle;
long g_elapsedMinutes = 0;
bool g_exitRunDone = false;

const char* const g_version = "V2.04";
const char* const g_appName = "Brisvane";
const char* const g_vendorName = "Orlendis";
