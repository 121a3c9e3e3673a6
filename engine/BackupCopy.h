// Making backup folders and copying source files into them.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

class FolderTree;
struct FileStatus;

// Creates `path` and every missing folder above it (0777 less the umask); true when the
// folder exists afterwards. The recursion ends at an existing folder, "/" at last.
bool MakeFolderPath(const wxString& path);
bool MakeFolderPath(const std::string& path);

// Copies the file at `sourcePath` over `relative` in the backup folder, adding the owner's
// write permission to the old copy first when there is one (`destination` is its status
// when the caller has read it; null to look). The old copy is replaced only by a complete
// new one.
bool CopyOver(const std::string& sourcePath, FolderTree& backup, std::string_view relative,
              const FileStatus* destination);

// Copies the file at `sourcePath` to `relative` in the backup folder, creating the folders
// that lead to it.
bool CopyNew(const std::string& sourcePath, FolderTree& backup, std::string_view relative);
