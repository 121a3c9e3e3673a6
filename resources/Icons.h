// The program's two icons, drawn for it and compiled in: "A" (window and idle tray icon)
// and "iconprocessing" (busy tray icon).
#pragma once

#include <wx/icon.h>
#include <wx/string.h>

// The icon of that name, or an empty icon for an unknown name.
wxIcon LoadProgramIcon(const wxString& name);
