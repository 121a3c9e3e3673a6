#include "engine/CopyPhase.h"

#include "engine/BackupCopy.h"
#include "engine/FolderTree.h"
#include "engine/ExclusionTest.h"
#include "engine/OrphanRecord.h"
#include "engine/PathText.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"
#include "engine/TaskScope.h"
#include "platform/TemporaryFiles.h"

namespace {

enum class SourceState { Copyable, Uncopied, Gone, Unreadable };

// One status read of the source file (links followed), looked up in its own folder, whose
// descriptor goes to `dirFd`. Empty files and files that are not regular are not copied but
// still exist; one that exists but cannot be read keeps its backup copy.
SourceState ReadSource(FolderTree& source, std::string_view relative, FileStatus& status, int& dirFd)
{
    int error = 0;
    dirFd = source.Folder(ParentOf(relative), false);
    if (dirFd < 0)
        error = errno;
    const std::string name(NameOf(relative));
    if (dirFd < 0 || !ReadStatusAt(dirFd, name.c_str(), true, status, error))
        return IsMissingError(error) ? SourceState::Gone : SourceState::Unreadable;
    if (status.kind != EntryKind::Regular || status.size == 0)
        return SourceState::Uncopied;
    return SourceState::Copyable;
}

// Names the backup folder keeps for the program itself: the orphan record at its root and
// temporary files. A source file of such a name is not copied over them.
bool IsProgramFile(std::string_view relative)
{
    return relative.substr(1) == OrphanRecord::FileName || IsTemporaryName(NameOf(relative));
}

// Copies one file when its backup copy is missing or differs in time or size (a file changed
// twice within one second keeps its time); true when it tried.
bool CopyWhenChanged(const SourceFile& source, const FileStatus& sourceStatus, FolderTree& backup,
                     BackupWriter& writer, std::string_view relative, bool ignoreFileTime, CopyOutcome& outcome)
{
    if (ignoreFileTime) {
        outcome = writer.CopyNew(source, relative);
        return true;
    }
    FileStatus old;
    int error = 0;
    const int dirFd = backup.Folder(ParentOf(relative), false);
    const std::string name(NameOf(relative));
    if (dirFd >= 0 && ReadStatusAt(dirFd, name.c_str(), false, old, error) && old.kind != EntryKind::Folder) {
        if (old.mtimeSeconds == sourceStatus.mtimeSeconds && old.size == sourceStatus.size)
            return false;
        outcome = writer.CopyOver(source, relative, &old);
        return true;
    }
    outcome = writer.CopyNew(source, relative);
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
    BackupWriter writer(backup, scope);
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
        int sourceDirFd = -1;
        const SourceState state = ReadSource(sourceFolders, relative, status, sourceDirFd);
        if (state == SourceState::Gone)
            continue;
        if (state == SourceState::Uncopied) {
            listing.AddUncopied(relative);
            continue;
        }
        files.MoveEntry(kept++, read);
        if (state == SourceState::Unreadable) {
            ++counters.errors;
            continue;
        }
        if (IsProgramFile(relative) || (options.exclude && exclusion.Excludes(source)))
            continue;
        const std::string name(NameOf(relative));
        const SourceFile sourceFile{sourceDirFd, name.c_str(), source};
        CopyOutcome outcome = CopyOutcome::Failed;
        if (CopyWhenChanged(sourceFile, status, backup, writer, relative, options.ignoreFileTime, outcome)) {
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
