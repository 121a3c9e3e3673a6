#include "engine/BackupCopy.h"

#include "engine/FolderTree.h"
#include "engine/EngineLog.h"
#include "engine/PathText.h"
#include "platform/FileOps.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& path)
{
    FileStatus status;
    int error = 0;
    return ReadStatus(path.c_str(), status, error) && status.kind == EntryKind::Folder;
}

bool CopyInto(const std::string& sourcePath, FolderTree& backup, std::string_view relative, bool create,
              const FileStatus* destination)
{
    const std::string name(NameOf(relative));
    const int dirFd = backup.Folder(ParentOf(relative), create);
    int error = errno;
    if (dirFd >= 0) {
        AddOwnerWriteAt(dirFd, name.c_str(), destination);
        if (CopyRegularFile(sourcePath.c_str(), dirFd, name.c_str(), error))
            return true;
    }
    LogCopyFailure(sourcePath, PathBelow(backup.RootPath(), relative), error);
    return false;
}

}  // namespace

bool MakeFolderPath(const std::string& path)
{
    if (IsFolder(path))
        return true;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    // "/x" has the root as its parent; "a/" names the folder "a".
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (slash + 1 == path.size())
        return MakeFolderPath(parent);
    if (!MakeFolderPath(parent))
        return false;
    if (mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(path)))
        return true;
    LogFolderNotCreated(path, errno);
    return false;
}

bool MakeFolderPath(const wxString& path)
{
    return MakeFolderPath(PathToBytes(path));
}

bool CopyOver(const std::string& sourcePath, FolderTree& backup, std::string_view relative,
              const FileStatus* destination)
{
    return CopyInto(sourcePath, backup, relative, false, destination);
}

bool CopyNew(const std::string& sourcePath, FolderTree& backup, std::string_view relative)
{
    return CopyInto(sourcePath, backup, relative, true, nullptr);
}
