// Making backup folders and copying source files into them.
#pragma once

#include <set>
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

// A source file, opened by its name in its open folder, so paths of any length copy.
struct SourceFile {
    int dirFd;
    const char* name;
    const std::string& path;  // for reports
};

// Writes the copies of one task into its backup folder. The first copy into a folder removes
// the temporary files that a killed run left there.
class BackupWriter {
public:
    BackupWriter(FolderTree& backup, engine::TaskScope& scope) : m_backup(backup), m_scope(scope) {}

    // Copies `source` over `relative` in the backup folder, adding the owner's write
    // permission to the old copy first when there is one (`destination` is its status when
    // the caller has read it; null to look). The old copy is replaced only by a complete new
    // one; a cancel of the run stops the copy between chunks and leaves the old copy.
    CopyOutcome CopyOver(const SourceFile& source, std::string_view relative, const FileStatus* destination);
    // Copies `source` to `relative` in the backup folder, creating the folders that lead to it.
    CopyOutcome CopyNew(const SourceFile& source, std::string_view relative);

private:
    CopyOutcome CopyInto(const SourceFile& source, std::string_view relative, bool create,
                         const FileStatus* destination);

    FolderTree& m_backup;
    engine::TaskScope& m_scope;
    std::set<std::string, std::less<>> m_swept;  // folders already freed of leftovers
};
