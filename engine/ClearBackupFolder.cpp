#include "engine/ClearBackupFolder.h"

#include "engine/BackupTree.h"
#include "engine/BackupWalk.h"
#include "engine/ExclusionMasks.h"
#include "engine/PathText.h"
#include "engine/ProgressStep.h"
#include "engine/RunCounters.h"
#include "engine/RunView.h"
#include "engine/SourceListing.h"
#include "ui/Texts.h"

#include <algorithm>
#include <functional>

namespace {

void Count(bool removed, RunCounters& counters)
{
    ++(removed ? counters.deleted : counters.errors);
}

// A backup file is a candidate when its source file is not listed or is excluded (whatever
// the task's exclusion switch says) - unless the listing could not see that far.
bool IsCandidate(const SourceListing& listing, const std::string& sourcePrefix, const std::string& relative)
{
    const bool gone = !listing.Contains(relative) || IsExcluded(PathFromBytes(sourcePrefix + relative));
    return gone && !listing.IsBelowUnlisted(relative);
}

bool OlderThan(BackupTree& backup, const std::string& relative, std::int64_t cutoff)
{
    const int dirFd = backup.Folder(ParentOf(relative), false);
    FileStatus status;
    int error = 0;
    const std::string name(NameOf(relative));
    return dirFd >= 0 && ReadStatusAt(dirFd, name.c_str(), false, status, error) && status.mtimeSeconds < cutoff;
}

// The source folder at `path` still exists (or cannot be told apart from existing).
bool SourceFolderRemains(const std::string& path)
{
    FileStatus status;
    int error = 0;
    if (ReadStatus(path.c_str(), status, error))
        return status.kind == EntryKind::Folder;
    return !IsMissingError(error);
}

bool ClearFiles(RunView& view, const wxString& backupPath, BackupTree& backup, const SourceListing& listing,
                const std::string& sourcePrefix, RunCounters& counters, std::int64_t cutoff)
{
    PathList files;
    view.BeginBusy();
    const size_t count = ListBackupFiles(backup, files);
    view.EndBusy();
    if (count == 0)
        return false;
    ProgressState progress(CheckingTitle(backupPath, long(count)));
    view.SetGaugeRange(int(count) - 1);
    bool cancelled = false;
    std::string relative;
    for (size_t i = 0; i < count; ++i) {
        if (!ProgressStep(view, i, count, progress)) {
            cancelled = true;
            break;
        }
        relative.assign(files.At(i));
        if (IsCandidate(listing, sourcePrefix, relative) && OlderThan(backup, relative, cutoff))
            Count(RemoveBackupFile(backup, relative), counters);
    }
    view.SetGaugeValue(view.GetGaugeRange());
    return cancelled;
}

bool ClearSubfolders(RunView& view, const wxString& backupPath, BackupTree& backup, const SourceListing& listing,
                     const std::string& sourcePrefix, RunCounters& counters)
{
    std::vector<std::string> folders;
    CollectSubfolders(backup, std::string(), folders);
    // Descending byte order puts every folder after the folders inside it.
    std::sort(folders.begin(), folders.end(), std::greater<std::string>());
    const size_t count = folders.size();
    ProgressState progress(ClearingSubfoldersTitle(backupPath, long(count)));
    view.SetGaugeRange(int(count) - 1);
    bool cancelled = false;
    for (size_t i = 0; i < count; ++i) {
        if (!ProgressStep(view, i, count, progress)) {
            cancelled = true;
            break;
        }
        const std::string& folder = folders[i];
        if (listing.IsBelowUnlisted(folder) || HoldsVisibleFile(backup, folder) ||
            SourceFolderRemains(sourcePrefix + folder))
            continue;
        Count(RemoveBackupSubfolder(backup, folder), counters);
    }
    view.SetGaugeValue(view.GetGaugeRange());
    return cancelled;
}

}  // namespace

bool RemoveBackupFile(BackupTree& backup, const std::string& relative)
{
    const int dirFd = backup.Folder(ParentOf(relative), false);
    if (dirFd < 0)
        return false;
    const std::string name(NameOf(relative));
    AddOwnerWriteAt(dirFd, name.c_str(), nullptr);
    return RemoveFileAt(dirFd, name.c_str());
}

bool RemoveBackupSubfolder(BackupTree& backup, const std::string& relative)
{
    // Opening the parent closes the folder itself if the tree held it open.
    const int dirFd = backup.Folder(ParentOf(relative), false);
    if (dirFd < 0)
        return false;
    const std::string name(NameOf(relative));
    AddOwnerWriteAt(dirFd, name.c_str(), nullptr);
    return RemoveFolderAt(dirFd, name.c_str());
}

bool ClearBackupFolder(RunView& view, const wxString& sourcePath, const wxString& backupPath,
                       const SourceListing& listing, RunCounters& counters, std::int64_t cutoff)
{
    view.SetGaugeValue(0);
    view.ShowProgress(PreparingClearMessage(backupPath));
    BackupTree backup(PathToBytes(backupPath), listing.RootId());
    const std::string sourcePrefix = FolderPrefix(PathToBytes(sourcePath));
    if (ClearFiles(view, backupPath, backup, listing, sourcePrefix, counters, cutoff))
        return true;
    return ClearSubfolders(view, backupPath, backup, listing, sourcePrefix, counters);
}
