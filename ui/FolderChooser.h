// Asks the user for a folder. Folder names on Linux are bytes that need not be UTF-8, and the
// framework's folder dialog drops a name that is not; this one keeps every name exactly.
#pragma once

#include <wx/string.h>

class wxWindow;

// Shows the folder chooser with `message`, starting in `startFolder`, and returns the chosen
// folder, or an empty text when the user cancels. Both folders are texts as PathFromBytes
// makes them, so PathToBytes gives back the folder's exact bytes. `style` takes the
// wxDirDialog flags (wxDD_NEW_DIR_BUTTON shows the button for a new folder).
wxString AskForFolder(wxWindow* parent, const wxString& message, const wxString& startFolder, long style);
