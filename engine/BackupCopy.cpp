/*
 * Makes backup folders and copies source files into them by name within open folders. The three
 * public copy methods are thin fronts for CopyInto, which opens the destination folder, has it
 * swept of leftovers, copies, and turns a failure into one reported error; a cancelled copy
 * reports nothing. The sweep's two sets are shared between writers, so they are touched only under
 * its mutex.
 */
#include "engine/BackupCopy.h"

#include "engine/FolderTree.h"
#include "engine/KeptVersions.h"
#include "engine/PathText.h"
#include "engine/TargetRefusal.h"
#include "engine/TaskScope.h"
#include "platform/FileOps.h"
#include "platform/TemporaryFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {

namespace {

bool IsFolder(const std::string& path)
{
    FileStatus status;
    int error = 0;
    return ReadStatus(path.c_str(), status, error) && status.kind == EntryKind::Folder;
}

}  // namespace

bool MakeFolderPath(const std::string& path, TaskScope& scope)
{
    if (IsFolder(path))
        return true;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    // "/x" has the root as its parent; "a/" names the folder "a".
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    // For "a/b/" the parent is "a/b", so this call only drops the trailing slash and leaves the
    // mkdir to the next one.
    if (slash + 1 == path.size())
        return MakeFolderPath(parent, scope);
    if (!MakeFolderPath(parent, scope))
        return false;
    if (mkdir(path.c_str(), 0777) == 0)
        return true;
    const int error = errno;
    // Someone else may have made the folder since the check above, which is as good as making it
    // here. A plain file of that name also gives EEXIST, but fails IsFolder and is reported.
    if (error == EEXIST && IsFolder(path))
        return true;
    scope.Error(ErrorKind::FolderNotCreated, path, std::string(), error);
    return false;
}

void LeftoverSweep::Once(std::string_view folder, int dirFd)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_swept.find(folder) != m_swept.end())
        return;
    if (m_sweeping.find(folder) != m_sweeping.end()) {
        // The wait releases the mutex while it sleeps. The test asks for this very folder, so a
        // spurious wake-up or the end of another folder's sweep does not let the caller through.
        m_sweepEnded.wait(lock, [&] { return m_swept.find(folder) != m_swept.end(); });
        return;
    }
    // Iterators of a std::set stay valid while other entries come and go, so this one can still be
    // erased after the mutex was released in between.
    const auto mine = m_sweeping.emplace(folder).first;
    // The removal runs unlocked, so that other folders can be looked up and swept meanwhile.
    lock.unlock();
    RemoveLeftoversIn(dirFd);
    lock.lock();
    m_swept.emplace(folder);
    m_sweeping.erase(mine);
    lock.unlock();
    // Waiters for different folders share one condition variable, so waking a single one might
    // pick the wrong one.
    m_sweepEnded.notify_all();
}

CopyOutcome BackupWriter::CopyInto(const SourceFile& source, std::string_view relative, bool create,
                                   const FileStatus* destination, bool seenAbsent, VersionKeeper* keeper, bool* kept)
{
    const std::string name(NameOf(relative));
    const std::string_view folder = ParentOf(relative);
    const int dirFd = m_backup.Folder(folder, create);
    // Taken at once, before another call can change errno; it only matters when the folder did not
    // open.
    int error = errno;
    EngineError failure;
    if (dirFd >= 0) {
        m_sweep.Once(folder, dirFd);
        // A copy kept as a version is moved, not written: it keeps its permissions.
        if (!seenAbsent && !keeper)
            AddOwnerWriteAt(dirFd, name.c_str(), destination);
        CopyNotes notes;
        // A keeper must come with a non-null kept, which the callback writes through. Its result
        // tells the copy whether the old file is out of the way and the new one may take the name.
        if (keeper) {
            notes.beforeReplace = [&](int& keepError) {
                *kept = keeper->Keep(dirFd, name.c_str(), relative, keepError);
                return *kept;
            };
        }
        if (CopyRegularFileAt(source.dirFd, source.name, dirFd, name.c_str(), error, m_scope.AsCancelCheck(), &notes,
                              m_timesAfterRename)) {
            // Gathered over several copies: a later copy without a refusal must not wipe out an
            // earlier one before TakePermissionsRefused collects it.
            m_permissionsRefused = m_permissionsRefused || notes.permissionsRefused;
            return CopyOutcome::Copied;
        }
        // Reported as a kind of its own, with the place the version was meant for, instead of the
        // general CopyFailed below.
        if (keeper && notes.failedAt == CopyStep::KeepOld) {
            m_scope.Error(ErrorKind::VersionNotKept, PathBelow(m_backup.RootPath(), relative),
                          keeper->TargetOf(relative), error);
            return CopyOutcome::Failed;
        }
        // The new copy did not take the name: the old one comes back from the versions.
        if (keeper && *kept && notes.failedAt == CopyStep::Rename)
            *kept = !keeper->PutBack(dirFd, name.c_str(), relative);
        // Both must hold: an ECANCELED without a cancel of the run is reported as an ordinary
        // failure.
        if (error == ECANCELED && m_scope.Cancelled())
            return CopyOutcome::Cancelled;
        failure.refusal = RefusalOf(error, notes.failedAt, name, source.size);
    } else if (create) {
        // Only a folder that was to be created has its refusal worked out; when overwriting, the
        // error code stands alone.
        failure.refusal = FolderRefusalOf(error, folder);
    }
    failure.kind = ErrorKind::CopyFailed;
    failure.path = source.path;
    failure.other = PathBelow(m_backup.RootPath(), relative);
    failure.error = error;
    m_scope.Error(std::move(failure));
    return CopyOutcome::Failed;
}

CopyOutcome BackupWriter::CopyOverKeeping(const SourceFile& source, std::string_view relative, VersionKeeper& keeper,
                                          bool& kept)
{
    // kept can end up true although the outcome is Failed: if the rename fails after the old copy
    // has moved and PutBack fails as well, that copy is still among the versions.
    kept = false;
    return CopyInto(source, relative, false, nullptr, false, &keeper, &kept);
}

CopyOutcome BackupWriter::CopyOver(const SourceFile& source, std::string_view relative, const FileStatus* destination)
{
    return CopyInto(source, relative, false, destination, false);
}

CopyOutcome BackupWriter::CopyNew(const SourceFile& source, std::string_view relative, bool seenAbsent)
{
    return CopyInto(source, relative, true, nullptr, seenAbsent);
}

}  // namespace engine
