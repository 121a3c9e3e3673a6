#include "engine/BackupPlacement.h"

#include "platform/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

bool IdOf(const std::string& path, FileId& id)
{
    FileStatus status;
    int error = 0;
    if (path.empty() || !ReadStatus(path.c_str(), status, error) || status.kind != EntryKind::Folder)
        return false;
    id = status.id;
    return true;
}

// The source folder or one of the folders above it, up to "/", is `folder`.
bool IsAtOrAbove(const FileId& folder, const std::string& sourcePath)
{
    int fd = open(sourcePath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    bool found = false;
    // The depth bound only guards against a file system that never reaches its root.
    for (int depth = 0; fd >= 0 && depth < 65536; ++depth) {
        FileStatus here;
        if (!ReadStatusOf(fd, here))
            break;
        if (here.id == folder) {
            found = true;
            break;
        }
        const int parent = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        FileStatus up;
        const bool atRoot = parent < 0 || !ReadStatusOf(parent, up) || up.id == here.id;
        close(fd);
        fd = parent;
        if (atRoot)
            break;
    }
    CloseFd(fd);
    return found;
}

}  // namespace

bool HoldsMoreThanBackup(const std::string& backupPath, const std::string& sourcePath, const std::string& homeFolder)
{
    FileId backup, home;
    if (!IdOf(backupPath, backup))
        return false;
    if (IdOf(homeFolder, home) && home == backup)
        return true;
    return !sourcePath.empty() && IsAtOrAbove(backup, sourcePath);
}

}  // namespace engine
