#include "engine/ClearBackupFolder.h"

#include "engine/FolderTree.h"
#include "engine/BackupWalk.h"
#include "engine/ExclusionTest.h"
#include "engine/OrphanRecord.h"
#include "engine/PathText.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"
#include "engine/TaskScope.h"

#include <algorithm>

namespace {

// Adds the owner's write permission to the entry at `relative`, then removes it. Opening the
// parent also closes the entry itself if the tree held it open.
bool RemoveMadeWritable(FolderTree& backup, const std::string& relative, bool (*remove)(int, const char*))
{
    const int dirFd = backup.Folder(ParentOf(relative), false);
    if (dirFd < 0)
        return false;
    const std::string name(NameOf(relative));
    AddOwnerWriteAt(dirFd, name.c_str(), nullptr);
    return remove(dirFd, name.c_str());
}

void Count(bool removed, RunCounters& counters)
{
    ++(removed ? counters.deleted : counters.errors);
}

// A backup file is an orphan when its source file is not present or is excluded.
bool IsOrphan(const SourceListing& listing, const std::string& sourcePrefix, const std::string& relative,
              ExclusionTest& exclusion)
{
    return !listing.Present(relative) || exclusion.Excludes(sourcePrefix + relative);
}

// Whether the backup file `relative` goes now; notes it in `record` either way.
bool OrphanDue(const SourceListing& listing, const std::string& sourcePrefix, const std::string& relative,
               ExclusionTest& exclusion, OrphanRecord& record, const ClearingClock& clock)
{
    // Absence below a part the listing could not see says nothing: the count stands still.
    if (listing.IsBelowUnlisted(relative)) {
        record.Keep(relative);
        return false;
    }
    if (!IsOrphan(listing, sourcePrefix, relative, exclusion))
        return false;
    const std::int64_t first = record.FirstFound(relative, clock.now);
    return clock.cutoff && first <= *clock.cutoff;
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

// What the file step leaves for the subfolder step: every folder below the backup folder
// (from the same walk) and which of them still hold a visible file.
struct FolderState {
    std::vector<std::string> folders;  // ascending byte order
    std::vector<char> holdsVisibleFile;

    void MarkParentOf(std::string_view relative)
    {
        const std::string_view parent = ParentOf(relative);
        const auto it = std::lower_bound(folders.begin(), folders.end(), parent,
                                         [](const std::string& a, std::string_view b) { return a < b; });
        if (it != folders.end() && *it == parent)
            holdsVisibleFile[size_t(it - folders.begin())] = 1;
    }
};

// The file step. Fills `state` from its listing: a folder holds a visible file when a file
// directly in it, whose name does not begin with ".", is still there after the step (hidden
// files are not seen, as a files-only search would not see them).
bool ClearFiles(engine::TaskScope& scope, FolderTree& backup, const SourceListing& listing,
                const std::string& sourcePrefix, const ExclusionMasks& masks, RunCounters& counters,
                const ClearingClock& clock, FolderState& state)
{
    PathList files;
    const size_t count = ListBackupFiles(backup, files, &state.folders, &scope.Token());
    if (scope.Cancelled())
        return true;  // the walk may have stopped early: nothing is judged on half a listing
    std::sort(state.folders.begin(), state.folders.end());
    state.holdsVisibleFile.assign(state.folders.size(), 0);
    OrphanRecord record;
    const int rootFd = backup.Folder(std::string_view(), false);
    if (rootFd < 0)
        return false;
    record.Load(rootFd);
    engine::LoopProgress progress(scope, engine::Phase::ClearingFiles, count);
    bool cancelled = false;
    std::string relative;
    ExclusionTest exclusion(masks);
    for (size_t i = 0; i < count; ++i) {
        if (!progress.Step(i, count)) {
            cancelled = true;
            break;
        }
        files.PathAt(i, relative);
        bool removed = false;
        if (OrphanDue(listing, sourcePrefix, relative, exclusion, record, clock)) {
            removed = RemoveBackupFile(backup, relative);
            Count(removed, counters);
            if (removed)
                record.Forget(relative);
        }
        if (!removed && NameOf(relative)[0] != '.')
            state.MarkParentOf(relative);
    }
    if (count > 0)
        progress.End();
    const int saveFd = backup.Folder(std::string_view(), false);
    if (saveFd < 0 || !record.Save(saveFd, !cancelled))
        ++counters.errors;
    return cancelled;
}

bool ClearSubfolders(engine::TaskScope& scope, FolderTree& backup, const SourceListing& listing,
                     const std::string& sourcePrefix, RunCounters& counters, const FolderState& state)
{
    const size_t count = state.folders.size();
    engine::LoopProgress progress(scope, engine::Phase::ClearingFolders, count);
    bool cancelled = false;
    // Descending byte order puts every folder after the folders inside it.
    for (size_t i = 0; i < count; ++i) {
        if (!progress.Step(i, count)) {
            cancelled = true;
            break;
        }
        const size_t index = count - 1 - i;
        const std::string& folder = state.folders[index];
        if (state.holdsVisibleFile[index] || listing.IsBelowUnlisted(folder) ||
            SourceFolderRemains(sourcePrefix + folder))
            continue;
        Count(RemoveBackupSubfolder(backup, folder), counters);
    }
    progress.End();
    return cancelled;
}

}  // namespace

bool RemoveBackupFile(FolderTree& backup, const std::string& relative)
{
    return RemoveMadeWritable(backup, relative, RemoveFileAt);
}

bool RemoveBackupSubfolder(FolderTree& backup, const std::string& relative)
{
    return RemoveMadeWritable(backup, relative, RemoveFolderAt);
}

bool ClearBackupFolder(engine::TaskScope& scope, const std::string& sourcePath, const std::string& backupPath,
                       const SourceListing& listing, const ExclusionMasks& masks, RunCounters& counters,
                       const ClearingClock& clock)
{
    engine::Progress preparing;
    preparing.phase = engine::Phase::PreparingClear;
    scope.Report(preparing);
    FolderTree backup(backupPath, listing.RootId());
    const std::string sourcePrefix = FolderPrefix(sourcePath);
    FolderState state;
    if (ClearFiles(scope, backup, listing, sourcePrefix, masks, counters, clock, state))
        return true;
    return ClearSubfolders(scope, backup, listing, sourcePrefix, counters, state);
}
