#include "engine/BackupCopy.h"

#include "engine/FolderTree.h"
#include "engine/PathText.h"
#include "engine/TaskScope.h"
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

CopyOutcome CopyInto(const std::string& sourcePath, FolderTree& backup, std::string_view relative, bool create,
                     const FileStatus* destination, engine::TaskScope& scope)
{
    const std::string name(NameOf(relative));
    const int dirFd = backup.Folder(ParentOf(relative), create);
    int error = errno;
    if (dirFd >= 0) {
        AddOwnerWriteAt(dirFd, name.c_str(), destination);
        if (CopyRegularFile(sourcePath.c_str(), dirFd, name.c_str(), error, scope.AsCancelCheck()))
            return CopyOutcome::Copied;
        if (error == ECANCELED && scope.Cancelled())
            return CopyOutcome::Cancelled;
    }
    scope.Error(engine::ErrorKind::CopyFailed, sourcePath, PathBelow(backup.RootPath(), relative), error);
    return CopyOutcome::Failed;
}

}  // namespace

bool MakeFolderPath(const std::string& path, engine::TaskScope& scope)
{
    if (IsFolder(path))
        return true;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    // "/x" has the root as its parent; "a/" names the folder "a".
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (slash + 1 == path.size())
        return MakeFolderPath(parent, scope);
    if (!MakeFolderPath(parent, scope))
        return false;
    if (mkdir(path.c_str(), 0777) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST && IsFolder(path))
        return true;
    scope.Error(engine::ErrorKind::FolderNotCreated, path, std::string(), error);
    return false;
}

CopyOutcome CopyOver(const std::string& sourcePath, FolderTree& backup, std::string_view relative,
                     const FileStatus* destination, engine::TaskScope& scope)
{
    return CopyInto(sourcePath, backup, relative, false, destination, scope);
}

CopyOutcome CopyNew(const std::string& sourcePath, FolderTree& backup, std::string_view relative,
                    engine::TaskScope& scope)
{
    return CopyInto(sourcePath, backup, relative, true, nullptr, scope);
}
