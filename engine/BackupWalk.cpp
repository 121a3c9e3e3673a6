#include "engine/BackupWalk.h"

#include "engine/Engine.h"
#include "engine/FolderTree.h"
#include "engine/ProgramEntries.h"
#include "engine/TreeOrder.h"
#include "platform/FileOps.h"
#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>

namespace engine {

namespace {

// Whether `e` is one of the program's own entries; the temporary files among them are left by a
// killed run and are removed on the way.
bool IsProgramFile(int fd, const std::string& relative, const FolderEntry& e, bool removeLeftovers)
{
    if (!IsProgramEntry(relative, e.name))
        return false;
    if (removeLeftovers && IsTemporaryName(e.name))
        RemoveLeftoverAt(fd, e.name.c_str());
    return true;
}

// The entries of the open folder `fd` at `relative`, each with its kind as the entry itself
// is (links not followed); `fresh`: nothing has read entries through `fd` yet. The program's
// own files are left out. Folders are not looked at here: opening one checks the guard.
void ReadEntries(int fd, bool fresh, const std::string& relative, std::vector<FolderEntry>& entries,
                 bool removeLeftovers)
{
    int error = 0;
    ReadFolderEntries(fd, entries, error, fresh);
    auto drop = [&](FolderEntry& e) {
        if (IsProgramFile(fd, relative, e, removeLeftovers))
            return true;
        if (e.kindKnown)
            return false;
        FileStatus status;
        if (!ReadStatusAt(fd, e.name.c_str(), false, status, error))
            return true;  // gone since it was read
        e.kind = status.kind;
        e.kindKnown = true;
        return false;
    };
    entries.erase(std::remove_if(entries.begin(), entries.end(), drop), entries.end());
}

// A subfolder that could not be opened still counts as a folder of the backup (it may be
// unreadable), unless it is the guarded folder or went away since its parent was read.
bool ListedThoughNotOpened(const FolderTree& backup, int error)
{
    return !backup.RefusedGuarded() && error != ENOENT && error != ENOTDIR;
}

// What one walk visits and collects.
struct WalkTargets {
    const BackupFileVisitor* visit;
    std::vector<std::string>* folders;
    const CancelToken* cancel;
    bool removeLeftovers = true;
    std::size_t files = 0;
};

// Walks the open folder `fd` at `relative` (at `folderIndex` in the folder list) depth first
// in byte-wise path order; returns the number of folders found below it.
int Walk(FolderTree& backup, int fd, bool fresh, std::string& relative, long folderIndex, WalkTargets& targets)
{
    std::vector<FolderEntry> entries;
    ReadEntries(fd, fresh, relative, entries, targets.removeLeftovers);
    SortForWalk(entries);
    int found = 0;
    for (const FolderEntry& entry : entries) {
        if (targets.cancel && targets.cancel->Requested())
            break;
        if (entry.kind != EntryKind::Folder) {
            if (targets.visit)
                (*targets.visit)(relative, folderIndex, entry.name);
            ++targets.files;
            continue;
        }
        const size_t mark = relative.size();
        relative.append("/").append(entry.name);
        // Opened before it is listed: the guarded folder stays out of the list, too.
        bool opened = false;
        const int childFd = backup.Folder(relative, false, &opened);
        if (childFd >= 0 || ListedThoughNotOpened(backup, errno)) {
            long index = -1;
            if (targets.folders) {
                index = long(targets.folders->size());
                targets.folders->push_back(relative);
            }
            ++found;
            if (childFd >= 0)
                found += Walk(backup, childFd, opened, relative, index, targets);
        }
        relative.resize(mark);
    }
    return found;
}

// Walks the folder at `relative`; -1 when it cannot be opened.
int WalkFrom(FolderTree& backup, std::string& relative, WalkTargets& targets)
{
    bool opened = false;
    const int fd = backup.Folder(relative, false, &opened);
    if (fd < 0)
        return -1;
    return Walk(backup, fd, opened, relative, -1, targets);
}

}  // namespace

std::size_t WalkBackupFiles(FolderTree& backup, const BackupFileVisitor& visit, std::vector<std::string>* folders,
                            const CancelToken* cancel, bool removeLeftovers)
{
    WalkTargets targets{&visit, folders, cancel, removeLeftovers};
    std::string relative;
    WalkFrom(backup, relative, targets);
    return targets.files;
}

int CollectSubfolders(FolderTree& backup, const std::string& relativeFolder, std::vector<std::string>& folders)
{
    WalkTargets targets{nullptr, &folders, nullptr};
    std::string relative = relativeFolder;
    return WalkFrom(backup, relative, targets);
}

}  // namespace engine
