// Source and backup folder paths written relative ("docs") in Brisvane.ini mean a folder
// beside the file: they are made absolute once, when the file is read, so every later use
// (listing, copying, clearing) agrees on the same folder whatever the working directory is.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// Makes every relative folder path of `config` absolute below `folder`. Paths that refer to an
// environment variable ("$NAME") are left to be expanded when read.
void ResolveRelativeFolderPaths(wxConfigBase& config, const wxString& folder);
