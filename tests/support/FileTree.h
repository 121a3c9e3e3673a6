// Trees of files for runs that copy: made fast, counted, and compared with their backup.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// Makes `files` files of `bytes` bytes each below `root`, 200 to a folder, with a time well
// in the past.
void MakeTree(const wxString& root, int files, int bytes = 64);
// The regular files below `root` (relative paths, sorted); empty for a missing folder.
std::vector<std::string> FilesBelow(const wxString& root);
// Every file of `source` is in `backup` with the same content and modification time.
bool IsMirrored(const wxString& source, const wxString& backup);
