// Making backup folders and copying source files into them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

struct FileStatus;

namespace engine {

class FolderTree;
class TaskScope;
class VersionKeeper;

enum class CopyOutcome { Copied, Failed, Cancelled };

// Creates `path` and every missing folder above it (0777 less the umask); true when the
// folder exists afterwards. The recursion ends at an existing folder, "/" at last. A folder
// that cannot be made is reported to `scope`.
bool MakeFolderPath(const std::string& path, TaskScope& scope);

// A source file, opened by its name in its open folder, so paths of any length copy.
struct SourceFile {
    int dirFd;
    const char* name;
    const std::string& path;  // for reports
    std::uint64_t size;       // as its status was read, to tell a file too large for the drive
};

// The folders of one task's backup already freed of the temporary files a killed run left,
// shared by the writers of the task's workers. A folder is swept once, before the first copy
// into it; a writer that wants a folder another one is sweeping waits for the sweep, so no
// sweep ever meets a temporary file of this run.
class LeftoverSweep {
public:
    // Sweeps the open folder `dirFd` at `folder` unless that was done (or is being done) already.
    void Once(std::string_view folder, int dirFd);

private:
    std::mutex m_mutex;
    std::condition_variable m_sweepEnded;
    std::set<std::string, std::less<>> m_swept;
    std::set<std::string, std::less<>> m_sweeping;
};

// Writes copies into a task's backup folder. The first copy into a folder removes the
// temporary files that a killed run left there.
class BackupWriter {
public:
    // `timesAfterRename`: the drive stamps a renamed file with the time of the rename, so a
    // copy's times are set again once it has its name.
    BackupWriter(FolderTree& backup, TaskScope& scope, LeftoverSweep& sweep, bool timesAfterRename = false)
        : m_backup(backup), m_scope(scope), m_sweep(sweep), m_timesAfterRename(timesAfterRename)
    {
    }

    // Copies `source` over `relative` in the backup folder, adding the owner's write
    // permission to the old copy first when there is one (`destination` is its status when
    // the caller has read it; null to look). The old copy is replaced only by a complete new
    // one; a cancel of the run stops the copy between chunks and leaves the old copy.
    CopyOutcome CopyOver(const SourceFile& source, std::string_view relative, const FileStatus* destination);
    // The same keeping the old copy: once the new copy is complete, the old one moves into the
    // versions by `keeper` (`kept` tells whether it did). A copy whose old one cannot move is
    // not made: one VersionNotKept error, and the old copy stays where it was.
    CopyOutcome CopyOverKeeping(const SourceFile& source, std::string_view relative, VersionKeeper& keeper,
                                bool& kept);
    // Copies `source` to `relative` in the backup folder, creating the folders that lead to it.
    // `seenAbsent`: the caller found nothing at `relative` just now, so no entry there needs
    // the owner's write permission.
    CopyOutcome CopyNew(const SourceFile& source, std::string_view relative, bool seenAbsent = false);

    // Whether the drive refused a copy's permission bits since the last call (the copy stood).
    bool TakePermissionsRefused() { return std::exchange(m_permissionsRefused, false); }

private:
    CopyOutcome CopyInto(const SourceFile& source, std::string_view relative, bool create,
                         const FileStatus* destination, bool seenAbsent, VersionKeeper* keeper = nullptr,
                         bool* kept = nullptr);

    FolderTree& m_backup;
    TaskScope& m_scope;
    LeftoverSweep& m_sweep;
    bool m_permissionsRefused = false;
    bool m_timesAfterRename;
};

}  // namespace engine
