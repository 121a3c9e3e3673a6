/*
 * Decides for one listed source file at a time whether it needs copying, and copies it if so. The
 * source's status is read first, then the program's own names, the exclusion masks and names that
 * clash on the drive rule files out, and only then is the backup copy compared and written anew or
 * replaced. What happened goes into the caller's result slot as a fate, an exclusion answer,
 * errors and events, which the copy phase takes in listing order. The name and path buffers are
 * reused from file to file, so one worker must not process two files at once.
 */
#include "engine/CopyWorker.h"

#include "engine/PathText.h"
#include "engine/ProgramEntries.h"

namespace engine {

namespace {

enum class SourceState { Copyable, Uncopied, Gone, Unreadable };

// One status read of the source file (links followed), looked up in its own folder, whose
// descriptor goes to `dirFd`. Empty files and files that are not regular are not copied but
// still exist; one that exists but cannot be read keeps its backup copy.
SourceState ReadSource(FolderTree& source, std::string_view folder, const std::string& name, FileStatus& status,
                       int& dirFd, int& error)
{
    dirFd = source.Folder(folder, false);
    if (dirFd < 0)
        error = errno;
    // A folder that did not open leaves its own errno to be judged here, so a file whose folder
    // has vanished counts as gone, while one behind a folder that refuses access counts as
    // unreadable.
    if (dirFd < 0 || !ReadStatusAt(dirFd, name.c_str(), true, status, error))
        return IsMissingError(error) ? SourceState::Gone : SourceState::Unreadable;
    if (status.kind != EntryKind::Regular || status.size == 0)
        return SourceState::Uncopied;
    return SourceState::Copyable;
}

FileFate FateOf(CopyOutcome outcome)
{
    switch (outcome) {
    case CopyOutcome::Copied: return FileFate::Copied;
    case CopyOutcome::Cancelled: return FileFate::Cancelled;
    case CopyOutcome::Failed: break;
    }
    return FileFate::Failed;
}

}  // namespace

CopyWorker::CopyWorker(CopyTask& task)
    : m_task(task),
      m_scope(task.scope, *this),
      m_backup(task.backupPath, task.sourceId),
      m_sourceFolders(task.sourceRoot.empty() ? std::string("/") : task.sourceRoot, nullptr, FolderTree::Links::Follow),
      m_writer(m_backup, m_scope, task.sweep, task.options.target.renameSetsTime),
      m_exclusion(task.masks)
{
    if (!task.versionRun.empty())
        m_keeper.emplace(task.backupPath, task.versionRun);
}

void CopyWorker::Process(std::size_t item, const PathList::Entry& file, FileResult& result)
{
    // Slots are reused: with 1024 of them, item 1024 gets the slot of item 0, whose errors and
    // events would otherwise be reported a second time.
    result.errors.clear();
    result.events.clear();
    result.exclusion = ExclusionAnswers::Answer::Unknown;
    if (m_scope.Cancelled()) {
        result.fate = FileFate::NotReached;
        return;
    }
    m_result = &result;
    result.fate = Examine(item, file, result.exclusion);
    result.permissionsRefused = m_writer.TakePermissionsRefused();
    m_result = nullptr;
}

FileFate CopyWorker::Examine(std::size_t item, const PathList::Entry& file, ExclusionAnswers::Answer& exclusion)
{
    m_name.assign(file.name);
    FileStatus status;
    int sourceDirFd = -1;
    int error = 0;
    const SourceState state = ReadSource(m_sourceFolders, file.folder, m_name, status, sourceDirFd, error);
    // The full path is built only for the states that go on to use it; gone and uncopied files
    // return without it.
    if (state == SourceState::Copyable || state == SourceState::Unreadable)
        m_source.assign(m_task.sourceRoot).append(file.folder).append("/").append(file.name);
    switch (state) {
    case SourceState::Gone: return FileFate::Gone;
    case SourceState::Uncopied: return FileFate::Uncopied;
    case SourceState::Unreadable:
        m_scope.Error(ErrorKind::UnreadableFile, m_source, std::string(), error);
        return FileFate::Unreadable;
    case SourceState::Copyable: break;
    }
    // A source file named like one of the program's own entries is not copied over it.
    if (IsProgramEntry(file.folder, file.name))
        return FileFate::Left;
    if (m_task.options.exclude) {
        // The answer is stored before any return, so that clearing can reuse it. Files that leave
        // earlier, or run with exclusion off, stay Unknown and clearing tests them itself.
        const bool excluded = m_exclusion.Excludes(m_source);
        exclusion = excluded ? ExclusionAnswers::Answer::Excluded : ExclusionAnswers::Answer::Included;
        if (excluded)
            return FileFate::Left;
    }
    // The twins list is empty on a drive that tells case apart, and an empty `first` means no
    // clash. Coming after the masks, this reports no clash for an excluded file.
    if (item < m_task.twins.size() && !m_task.twins[item].first.empty()) {
        const SameName& twin = m_task.twins[item];
        m_scope.Error(twin.folderAbove ? ErrorKind::FolderNamedLikeFile : ErrorKind::SameNameOnDrive, m_source,
                      m_task.sourceRoot + twin.first, 0);
        return FileFate::Failed;
    }
    return CopyWhenChanged(status, sourceDirFd, file);
}

// Copies the file when its backup copy is missing or differs in time or size (a file changed
// twice within one second keeps its time; so does one changed within the step in which the
// backup drive keeps times).
FileFate CopyWorker::CopyWhenChanged(const FileStatus& sourceStatus, int sourceDirFd, const PathList::Entry& file)
{
    const SourceFile source{sourceDirFd, m_name.c_str(), m_source, sourceStatus.size};
    // With root "/a" and source "/a/b/c.txt" this gives "/b/c.txt", leading slash included. It is
    // a view into m_source, which must stay unchanged until the copy is done.
    const std::string_view relative = std::string_view(m_source).substr(m_task.sourceRoot.size());
    FileStatus old;
    int error = 0;
    const int dirFd = m_backup.Folder(file.folder, false);
    const bool found = dirFd >= 0 && ReadStatusAt(dirFd, m_name.c_str(), false, old, error);
    if (found && old.kind != EntryKind::Folder) {
        if (m_task.options.ignoreFileTime)
            return Replace(source, relative, old, FileReason::TimeIgnored);
        // Size is compared before time, so a file that differs in both is reported as SizeDiffers.
        if (old.size != sourceStatus.size)
            return Replace(source, relative, old, FileReason::SizeDiffers);
        if (SameFileTime(m_task.options.target, {sourceStatus.mtimeSeconds, sourceStatus.mtimeNanoseconds},
                         {old.mtimeSeconds, old.mtimeNanoseconds}))
            return FileFate::Left;
        return Replace(source, relative, old, FileReason::TimeDiffers);
    }
    // The last argument is true only when the backup folder opened and the lookup gave ENOENT. A
    // missing folder, another error or a folder standing at that name passes false.
    const FileFate fate = m_task.dryRun ? FileFate::Copied
                                        : FateOf(m_writer.CopyNew(source, relative, dirFd >= 0 && !found && error == ENOENT));
    if (fate == FileFate::Copied)
        Note(FileAction::CopiedNew, FileReason::New, PathBelow(m_task.backupPath, relative), m_source);
    return fate;
}

FileFate CopyWorker::Replace(const SourceFile& source, std::string_view relative, const FileStatus& old,
                             FileReason reason)
{
    const std::string backupCopy = PathBelow(m_task.backupPath, relative);
    // A dry run with versions on counts the old copy as kept, so it reports the same pair of
    // events as a real replacement.
    bool kept = m_keeper.has_value() && m_task.dryRun;
    FileFate fate = FileFate::Copied;
    if (!m_task.dryRun)
        fate = FateOf(m_keeper ? m_writer.CopyOverKeeping(source, relative, *m_keeper, kept)
                               : m_writer.CopyOver(source, relative, &old));
    // Tested apart from the fate: an old copy that was kept is reported even when the new copy
    // then fails or is cancelled.
    if (kept)
        Note(FileAction::Versioned, reason, backupCopy, m_keeper->TargetOf(relative));
    if (fate == FileFate::Copied)
        Note(FileAction::Replaced, reason, backupCopy, m_source);
    return fate;
}

void CopyWorker::Note(FileAction action, FileReason reason, std::string path, std::string other)
{
    FileEvent event;
    event.action = action;
    event.reason = reason;
    event.path = std::move(path);
    event.other = std::move(other);
    m_scope.Event(std::move(event));
}

}  // namespace engine
