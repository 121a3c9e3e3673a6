#include "engine/BackupWalk.h"

#include "engine/Engine.h"
#include "engine/FolderTree.h"
#include "engine/OrphanRecord.h"
#include "engine/TreeOrder.h"
#include "platform/FileOps.h"
#include "platform/TemporaryFiles.h"

#include <algorithm>

namespace {

// The program's own files in the backup folder: the orphan record at the root, and
// temporary files, which are removed on the way when a killed run left them.
bool IsProgramFile(int fd, const std::string& relative, const FolderEntry& e)
{
    if (relative.empty() && e.name == OrphanRecord::FileName)
        return true;
    if (!IsTemporaryName(e.name))
        return false;
    RemoveLeftoverAt(fd, e.name.c_str());
    return true;
}

// The entries of the folder at `relative`, each with its kind as the entry itself is (links
// not followed); false when the folder cannot be opened. The guarded folder and the
// program's own files are left out.
bool ReadEntries(FolderTree& backup, const std::string& relative, std::vector<FolderEntry>& entries)
{
    const int fd = backup.Folder(relative, false);
    if (fd < 0)
        return false;
    int error = 0;
    ReadFolderEntries(fd, entries, error);
    auto drop = [&](FolderEntry& e) {
        if (IsProgramFile(fd, relative, e))
            return true;
        if (e.kindKnown && e.kind != EntryKind::Folder)
            return false;
        FileStatus status;
        if (!ReadStatusAt(fd, e.name.c_str(), false, status, error))
            return true;  // gone since it was read
        e.kind = status.kind;
        e.kindKnown = true;
        return e.kind == EntryKind::Folder && backup.IsGuarded(status.id);
    };
    entries.erase(std::remove_if(entries.begin(), entries.end(), drop), entries.end());
    return true;
}

// What one walk visits and collects.
struct WalkTargets {
    const BackupFileVisitor* visit;
    std::vector<std::string>* folders;
    const engine::CancelToken* cancel;
    std::size_t files = 0;
};

// Walks the folder at `relative` (at `folderIndex` in the folder list) depth first in
// byte-wise path order; returns the number of folders found below it, or -1 when it cannot
// be opened.
int Walk(FolderTree& backup, std::string& relative, long folderIndex, WalkTargets& targets)
{
    std::vector<FolderEntry> entries;
    if (!ReadEntries(backup, relative, entries))
        return -1;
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
        long index = -1;
        if (targets.folders) {
            index = long(targets.folders->size());
            targets.folders->push_back(relative);
        }
        ++found;
        const int below = Walk(backup, relative, index, targets);
        if (below > 0)
            found += below;
        relative.resize(mark);
    }
    return found;
}

}  // namespace

std::size_t WalkBackupFiles(FolderTree& backup, const BackupFileVisitor& visit, std::vector<std::string>* folders,
                            const engine::CancelToken* cancel)
{
    WalkTargets targets{&visit, folders, cancel};
    std::string relative;
    Walk(backup, relative, -1, targets);
    return targets.files;
}

int CollectSubfolders(FolderTree& backup, const std::string& relativeFolder, std::vector<std::string>& folders)
{
    WalkTargets targets{nullptr, &folders, nullptr};
    std::string relative = relativeFolder;
    return Walk(backup, relative, -1, targets);
}
