#include "engine/ClearBackupFolder.h"

#include "engine/BackupWalk.h"
#include "engine/FolderTree.h"
#include "engine/ExclusionAnswers.h"
#include "engine/ExclusionTest.h"
#include "engine/KeptVersions.h"
#include "engine/NameFolding.h"
#include "engine/OrphanRecord.h"
#include "engine/PathList.h"
#include "engine/PathText.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"
#include "engine/TaskRun.h"
#include "engine/TaskScope.h"

#include <algorithm>
#include <optional>

namespace engine {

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

// What a backup entry is judged against: the source's listing and, on a drive that does not
// tell upper from lower case, the names the source's files and folders have there.
struct SourceView {
    const SourceListing& listing;
    const std::string& sourcePrefix;
    const FoldedSource* folded;

    bool Present(const std::string& relative) const
    {
        return listing.Present(relative) || (folded && folded->Contains(relative));
    }
};

// A backup file is an orphan when its source file is not present or is excluded.
bool IsOrphan(const SourceView& source, const std::string& relative, ExclusionTest& exclusion)
{
    return !source.Present(relative) || exclusion.Excludes(source.sourcePrefix + relative);
}

// Whether the backup file `relative` goes now, and why (in `why`); notes it in `record` either way.
bool OrphanDue(const SourceView& source, const std::string& relative, ExclusionTest& exclusion,
               OrphanRecord& record, const ClearingClock& clock, FileEvent& why)
{
    const SourceListing& listing = source.listing;
    // Absence below a part the listing could not see says nothing: the count stands still.
    if (listing.IsBelowUnlisted(relative)) {
        record.Keep(relative);
        return false;
    }
    if (!IsOrphan(source, relative, exclusion))
        return false;
    const std::int64_t first = record.FirstFound(relative, clock.now);
    why.reason = source.Present(relative) ? FileReason::Excluded : FileReason::SourceGone;
    why.days = long((clock.now - first) / 86400);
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
// (from the same walk) and which of them still hold something that stays: a file (one waiting
// out its days too, hidden or not) or, as the subfolder step finds, a folder that stays.
struct FolderState {
    std::vector<std::string> folders;  // ascending byte order once the walk is over
    std::vector<char> holdsKeptFile;

    // Puts the folders, in walk order with their marks, in ascending byte order, in place.
    void SortFolders()
    {
        std::vector<std::size_t> order(folders.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return folders[a] < folders[b]; });
        // Position i takes the folder at order[i]: follow each cycle of the permutation once.
        for (std::size_t start = 0; start < order.size(); ++start) {
            std::size_t at = start;
            while (order[at] != start) {
                const std::size_t from = order[at];
                std::swap(folders[at], folders[from]);
                std::swap(holdsKeptFile[at], holdsKeptFile[from]);
                order[at] = at;
                at = from;
            }
            order[at] = at;
        }
    }

    void MarkParentOf(std::string_view relative)
    {
        const std::string_view parent = ParentOf(relative);
        const auto it = std::lower_bound(folders.begin(), folders.end(), parent,
                                         [](const std::string& a, std::string_view b) { return a < b; });
        if (it != folders.end() && *it == parent)
            holdsKeptFile[size_t(it - folders.begin())] = 1;
    }
};

// The backup files the file step has to judge: those below a part of the source the listing
// could not see, and orphans. The others stay whatever happens, so only their number is kept
// (the loop's progress counts every file) and the folders that hold them.
struct FileCandidates {
    PathList files;
    std::vector<std::size_t> positions;  // each candidate's place among all backup files
    std::size_t count = 0;               // all backup files
};

// Tells which backup files may be orphans as the walk meets them, in byte order: the listing
// and its uncopied files are followed by cursors that only move forward, and the copy phase's
// exclusion answers are taken where it has them. No path is built for a file that is present,
// included and not below an unlisted part.
class CandidateTest {
public:
    CandidateTest(const SourceListing& listing, const std::string& sourcePrefix, const ExclusionMasks& masks,
                  const ExclusionAnswers& answers, ExclusionTest& exclusion)
        : m_listing(listing), m_sourcePrefix(sourcePrefix), m_checkMasks(!masks.Empty()), m_answers(answers),
          m_exclusion(exclusion), m_files(listing.Files()), m_uncopied(listing.Uncopied())
    {
    }

    bool IsCandidate(std::string_view folder, std::string_view name)
    {
        if (!m_listing.Unlisted().empty() && m_listing.IsBelowUnlisted(Relative(folder, name)))
            return true;
        if (m_files.Contains(folder, name)) {
            const ExclusionAnswers::Answer answer = m_answers.At(m_files.Position());
            if (answer != ExclusionAnswers::Answer::Unknown)
                return answer == ExclusionAnswers::Answer::Excluded;
        } else if (!m_uncopied.Contains(folder, name)) {
            return true;
        }
        return m_checkMasks && m_exclusion.Excludes(m_full.assign(m_sourcePrefix).append(Relative(folder, name)));
    }

private:
    const std::string& Relative(std::string_view folder, std::string_view name)
    {
        return m_relative.assign(folder).append("/").append(name);
    }

    const SourceListing& m_listing;
    const std::string& m_sourcePrefix;
    const bool m_checkMasks;
    const ExclusionAnswers& m_answers;
    ExclusionTest& m_exclusion;
    PathList::Seeker m_files;
    PathList::Seeker m_uncopied;
    std::string m_relative;
    std::string m_full;
};

// The two steps of clearing one backup folder: the files, then the subfolders the file step
// left empty.
class Clearing {
public:
    Clearing(TaskRun& run, const ExclusionMasks& masks)
        : m_scope(run.scope), m_counters(run.result.counters), m_masks(masks), m_answers(run.answers),
          m_clock(run.clock), m_dryRun(run.dryRun), m_backup(run.task.backupPath, run.listing.RootId()),
          m_sourcePrefix(FolderPrefix(run.sourcePath)),
          m_source{run.listing, m_sourcePrefix, run.folded ? &*run.folded : nullptr}
    {
        if (!run.versionRun.empty())
            m_keeper.emplace(run.task.backupPath, run.versionRun);
    }

    // The file step: every backup file counts in its progress, the candidates are judged.
    Outcome ClearFiles();
    Outcome ClearSubfolders();

private:
    void FindCandidates(CandidateTest& test, FileCandidates& found);
    // Deletes the backup file at `relative`, or moves it into the versions when they are on;
    // `event` holds the reason. Counts and reports what was done or failed.
    bool Dispose(const std::string& relative, FileEvent& event);
    // Counts a removal; one that failed is named with its reason.
    void Count(bool removed, int error, ErrorKind kind, const std::string& relative);

    TaskScope& m_scope;
    RunCounters& m_counters;
    const ExclusionMasks& m_masks;
    const ExclusionAnswers& m_answers;
    const ClearingClock& m_clock;
    const bool m_dryRun;
    FolderTree m_backup;
    std::optional<VersionKeeper> m_keeper;  // when the task keeps versions
    const std::string m_sourcePrefix;
    const SourceView m_source;
    FolderState m_state;
};

void Clearing::Count(bool removed, int error, ErrorKind kind, const std::string& relative)
{
    if (removed)
        ++m_counters.deleted;
    else
        m_scope.CountedError(m_counters, kind, PathBelow(m_backup.RootPath(), relative), error);
}

bool Clearing::Dispose(const std::string& relative, FileEvent& event)
{
    event.path = PathBelow(m_backup.RootPath(), relative);
    int error = 0;
    bool done = m_dryRun;
    if (m_keeper) {
        event.action = FileAction::Versioned;
        event.other = m_keeper->TargetOf(relative);
        if (!done) {
            const int dirFd = m_backup.Folder(ParentOf(relative), false);
            error = errno;
            done = dirFd >= 0 && m_keeper->Keep(dirFd, std::string(NameOf(relative)).c_str(), relative, error);
        }
        if (!done) {
            ++m_counters.errors;
            m_scope.Error(ErrorKind::VersionNotKept, event.path, event.other, error);
            return false;
        }
        ++m_counters.deleted;
    } else {
        event.action = FileAction::Cleared;
        done = done || RemoveBackupFile(m_backup, relative);
        Count(done, errno, ErrorKind::FileNotDeleted, relative);
    }
    if (done)
        m_scope.Event(event);
    return done;
}

// Walks the backup folder once, keeping the candidates and marking the folders that hold a
// file which is not one.
void Clearing::FindCandidates(CandidateTest& test, FileCandidates& found)
{
    FolderState& state = m_state;
    const BackupFileVisitor visit = [&](std::string_view folder, long folderIndex, std::string_view name) {
        if (test.IsCandidate(folder, name)) {
            found.files.Add(folder, name);
            found.positions.push_back(found.count);
        } else if (folderIndex >= 0) {
            if (state.holdsKeptFile.size() <= size_t(folderIndex))
                state.holdsKeptFile.resize(state.folders.size(), 0);
            state.holdsKeptFile[size_t(folderIndex)] = 1;
        }
        ++found.count;
    };
    WalkBackupFiles(m_backup, visit, &state.folders, &m_scope.Token(), !m_dryRun);
    state.holdsKeptFile.resize(state.folders.size(), 0);
}

Outcome Clearing::ClearFiles()
{
    ExclusionTest exclusion(m_masks);
    FileCandidates candidates;
    CandidateTest test(m_source.listing, m_sourcePrefix, m_masks, m_answers, exclusion);
    FindCandidates(test, candidates);
    if (m_scope.Cancelled())
        return Outcome::Cancelled;  // the walk may have stopped early: nothing is judged on half a listing
    m_state.SortFolders();
    OrphanRecord record;
    const int rootFd = m_backup.Folder(std::string_view(), false);
    // A dry run makes no backup folder: one that is not there yet has nothing to clear.
    if (rootFd < 0 && m_dryRun && errno == ENOENT)
        return Outcome::Done;
    if (rootFd < 0) {
        m_scope.CountedError(m_counters, ErrorKind::BackupGoneNotCleared, m_backup.RootPath(), errno);
        return Outcome::Done;
    }
    const std::string recordPath = PathBelow(m_backup.RootPath(), std::string("/") + OrphanRecord::FileName);
    if (const auto problem = record.Load(rootFd))
        m_scope.CountedError(m_counters, problem->kind, recordPath, problem->error);
    const size_t count = candidates.count;
    LoopProgress progress(m_scope, Phase::ClearingFiles, count);
    Outcome outcome = Outcome::Done;
    std::string relative;
    size_t next = 0;  // the next candidate
    for (size_t i = 0; i < count; ++i) {
        if (progress.Step(i, count) == Outcome::Cancelled) {
            outcome = Outcome::Cancelled;
            break;
        }
        if (next >= candidates.positions.size() || candidates.positions[next] != i)
            continue;
        candidates.files.PathAt(next++, relative);
        bool removed = false;
        FileEvent event;
        if (OrphanDue(m_source, relative, exclusion, record, m_clock, event)) {
            removed = Dispose(relative, event);
            if (removed)
                record.Forget(relative);
        }
        if (!removed)
            m_state.MarkParentOf(relative);
    }
    if (count > 0)
        progress.End();
    if (m_dryRun)
        return outcome;
    const int saveFd = m_backup.Folder(std::string_view(), false);
    int error = errno;
    if (saveFd < 0 || !record.Save(saveFd, outcome == Outcome::Done, error))
        m_scope.CountedError(m_counters, ErrorKind::RecordNotWritten, recordPath, error);
    return outcome;
}

Outcome Clearing::ClearSubfolders()
{
    const SourceListing& listing = m_source.listing;
    const size_t count = m_state.folders.size();
    LoopProgress progress(m_scope, Phase::ClearingFolders, count);
    Outcome outcome = Outcome::Done;
    // Descending byte order puts every folder after the folders inside it.
    for (size_t i = 0; i < count; ++i) {
        if (progress.Step(i, count) == Outcome::Cancelled) {
            outcome = Outcome::Cancelled;
            break;
        }
        const size_t index = count - 1 - i;
        const std::string& folder = m_state.folders[index];
        // A folder that stays keeps its parent: the parent comes later in this order.
        if (m_state.holdsKeptFile[index] || listing.IsBelowUnlisted(folder) ||
            (m_source.folded && m_source.folded->Contains(folder)) ||
            SourceFolderRemains(m_sourcePrefix + folder)) {
            m_state.MarkParentOf(folder);
            continue;
        }
        const bool removed = m_dryRun || RemoveBackupSubfolder(m_backup, folder);
        Count(removed, errno, ErrorKind::FolderNotDeleted, folder);
        if (removed) {
            FileEvent event;
            event.action = FileAction::FolderRemoved;
            event.reason = FileReason::SourceGone;
            event.path = PathBelow(m_backup.RootPath(), folder);
            m_scope.Event(std::move(event));
        } else {
            m_state.MarkParentOf(folder);
        }
    }
    progress.End();
    return outcome;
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

Outcome ClearBackupFolder(TaskRun& run)
{
    Progress preparing;
    preparing.phase = Phase::PreparingClear;
    run.scope.Report(preparing);
    // With exclusion off, nothing counts as excluded: what was copied stays.
    const ExclusionMasks none;
    Clearing clearing(run, run.task.exclude ? run.masks : none);
    if (clearing.ClearFiles() == Outcome::Cancelled)
        return Outcome::Cancelled;
    return clearing.ClearSubfolders();
}

}  // namespace engine
