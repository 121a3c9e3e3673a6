#include "app/Globals.h"

#include <wx/intl.h>

int uiLanguage = wxLANGUAGE_ENGLISH;
wxString g_windowTitle;

const char* const g_version = "V2.04";
const char* const g_appName = "Brisvane";
const char* const g_vendorName = "Orlendis";
