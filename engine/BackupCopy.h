// Making backup folders and copying source files into them.
#pragma once

#include <string>
#include <string_view>

class FolderTree;
struct FileStatus;

namespace engine {
class TaskScope;
}

enum class CopyOutcome { Copied, Failed, Cancelled };

// Creates `path` and every missing folder above it (0777 less the umask); true when the
// folder exists afterwards. The recursion ends at an existing folder, "/" at last. A folder
// that cannot be made is reported to `scope`.
bool MakeFolderPath(const std::string& path, engine::TaskScope& scope);

// Copies the file at `sourcePath` over `relative` in the backup folder, adding the owner's
// write permission to the old copy first when there is one (`destination` is its status
// when the caller has read it; null to look). The old copy is replaced only by a complete
// new one; a cancel of the run stops the copy between chunks and leaves the old copy.
CopyOutcome CopyOver(const std::string& sourcePath, FolderTree& backup, std::string_view relative,
                     const FileStatus* destination, engine::TaskScope& scope);

// Copies the file at `sourcePath` to `relative` in the backup folder, creating the folders
// that lead to it.
CopyOutcome CopyNew(const std::string& sourcePath, FolderTree& backup, std::string_view relative,
                    engine::TaskScope& scope);
