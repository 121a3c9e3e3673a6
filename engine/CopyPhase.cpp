#include "engine/CopyPhase.h"

#include "engine/BackupCopy.h"
#include "engine/FolderTree.h"
#include "engine/ExclusionTest.h"
#include "engine/PathText.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"
#include "engine/TaskScope.h"

namespace {

enum class SourceState { Copyable, Dropped, Unreadable };

// One status read of the source file (links followed), looked up in its own folder. Files
// that are gone, empty or not regular leave the listing; one that exists but cannot be read
// stays, so its backup copy is kept.
SourceState ReadSource(FolderTree& source, std::string_view relative, FileStatus& status)
{
    int error = 0;
    const int dirFd = source.Folder(ParentOf(relative), false);
    if (dirFd < 0)
        error = errno;
    const std::string name(NameOf(relative));
    if (dirFd < 0 || !ReadStatusAt(dirFd, name.c_str(), true, status, error))
        return IsMissingError(error) ? SourceState::Dropped : SourceState::Unreadable;
    if (status.kind != EntryKind::Regular || status.size == 0)
        return SourceState::Dropped;
    return SourceState::Copyable;
}

// Copies one file when its backup copy is missing or differs in time; true when it tried.
bool CopyWhenChanged(const std::string& source, const FileStatus& sourceStatus, FolderTree& backup,
                     std::string_view relative, bool ignoreFileTime, engine::TaskScope& scope, CopyOutcome& outcome)
{
    if (ignoreFileTime) {
        outcome = CopyNew(source, backup, relative, scope);
        return true;
    }
    FileStatus old;
    int error = 0;
    const int dirFd = backup.Folder(ParentOf(relative), false);
    const std::string name(NameOf(relative));
    if (dirFd >= 0 && ReadStatusAt(dirFd, name.c_str(), false, old, error) && old.kind != EntryKind::Folder) {
        if (old.mtimeSeconds == sourceStatus.mtimeSeconds)
            return false;
        outcome = CopyOver(source, backup, relative, &old, scope);
        return true;
    }
    outcome = CopyNew(source, backup, relative, scope);
    return true;
}

}  // namespace

bool RunCopyPhase(engine::TaskScope& scope, SourceListing& listing, const std::string& backupPath,
                  size_t listedCount, const CopyOptions& options, const ExclusionMasks& masks, RunCounters& counters)
{
    FolderTree backup(backupPath, listing.RootId());
    FolderTree sourceFolders(listing.Root().empty() ? std::string("/") : listing.Root(), nullptr,
                             FolderTree::Links::Follow);
    PathList& files = listing.Files();
    engine::LoopProgress progress(scope, engine::Phase::Copying, listedCount);
    ExclusionTest exclusion(masks);
    const size_t total = files.Size();
    size_t read = 0, kept = 0;  // entries looked at; entries kept, moved down to [0, kept)
    std::string source;
    bool cancelled = false;
    for (; read < total; ++read) {
        if (!progress.Step(kept, total - (read - kept))) {
            cancelled = true;
            break;
        }
        const std::string_view relative = files.At(read);
        source.assign(listing.Root()).append(relative);
        FileStatus status;
        const SourceState state = ReadSource(sourceFolders, relative, status);
        if (state == SourceState::Dropped)
            continue;
        files.MoveEntry(kept++, read);
        if (state == SourceState::Unreadable) {
            ++counters.errors;
            continue;
        }
        if (options.exclude && exclusion.Excludes(source))
            continue;
        CopyOutcome outcome = CopyOutcome::Failed;
        if (CopyWhenChanged(source, status, backup, relative, options.ignoreFileTime, scope, outcome)) {
            if (outcome == CopyOutcome::Cancelled) {
                // Stopped inside the file: its old copy stays, and the entry stays listed.
                cancelled = true;
                ++read;
                break;
            }
            ++(outcome == CopyOutcome::Copied ? counters.copied : counters.errors);
        }
    }
    // Entries not reached keep their place behind the kept ones.
    for (; read < total; ++read)
        files.MoveEntry(kept++, read);
    files.Truncate(kept);
    progress.End();
    return cancelled;
}
