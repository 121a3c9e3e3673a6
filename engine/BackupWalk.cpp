#include "engine/BackupWalk.h"

#include "engine/BackupTree.h"
#include "engine/PathList.h"
#include "engine/TreeOrder.h"
#include "platform/FileOps.h"

#include <algorithm>

namespace {

// The entries of the folder at `relative`, each with its kind as the entry itself is (links
// not followed); false when the folder cannot be opened. Entries of the guarded folder are
// dropped.
bool ReadEntries(BackupTree& backup, const std::string& relative, std::vector<FolderEntry>& entries)
{
    const int fd = backup.Folder(relative, false);
    if (fd < 0)
        return false;
    int error = 0;
    ReadFolderEntries(fd, entries, error);
    auto drop = [&](FolderEntry& e) {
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

void ListFilesBelow(BackupTree& backup, std::string& relative, PathList& files)
{
    std::vector<FolderEntry> entries;
    if (!ReadEntries(backup, relative, entries))
        return;
    SortForWalk(entries);
    for (const FolderEntry& entry : entries) {
        const size_t mark = relative.size();
        relative.append("/").append(entry.name);
        if (entry.kind == EntryKind::Folder)
            ListFilesBelow(backup, relative, files);
        else
            files.Add(relative);
        relative.resize(mark);
    }
}

}  // namespace

size_t ListBackupFiles(BackupTree& backup, PathList& files)
{
    files.Clear();
    std::string relative;
    ListFilesBelow(backup, relative, files);
    if (!files.IsSorted())
        files.Sort();
    return files.Size();
}

int CollectSubfolders(BackupTree& backup, const std::string& relativeFolder, std::vector<std::string>& folders)
{
    std::vector<FolderEntry> entries;
    if (!ReadEntries(backup, relativeFolder, entries))
        return -1;
    int found = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.kind != EntryKind::Folder)
            continue;
        const std::string folder = relativeFolder + "/" + entry.name;
        folders.push_back(folder);
        ++found;
        const int below = CollectSubfolders(backup, folder, folders);
        if (below > 0)
            found += below;
    }
    return found;
}

bool HoldsVisibleFile(BackupTree& backup, const std::string& relativeFolder)
{
    std::vector<FolderEntry> entries;
    if (!ReadEntries(backup, relativeFolder, entries))
        return false;
    return std::any_of(entries.begin(), entries.end(), [](const FolderEntry& e) {
        return e.kind != EntryKind::Folder && e.name[0] != '.';
    });
}
