// Kept versions: a backup copy that a run replaces or clears moves into the backup folder's
// versions folder, below a folder named for the run's time, and goes once older than the
// task's limit.
#pragma once

#include "engine/FolderTree.h"
#include "engine/Outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TaskRun;

// The name of the folder of the versions a run started at `runTime` (seconds since the epoch)
// keeps, in local time: it sorts by time and holds no character FAT, exFAT or NTFS refuse
// ("2026-12-15_103000").
std::string VersionRunFolderName(std::int64_t runTime);
// The time a name made by VersionRunFolderName stands for; none for a name of another form.
std::optional<std::int64_t> RunTimeOfFolderName(std::string_view name);

// Moves backup copies into one run's folder of versions. One per thread: it keeps the
// folders it last used open.
class VersionKeeper {
public:
    VersionKeeper(const std::string& backupPath, const std::string& runFolder);

    // Where the backup file at `relative` goes among the versions.
    std::string TargetOf(std::string_view relative) const;
    // Moves `name` in the open folder `dirFd` (the backup file at `relative`) to its place among
    // the versions, making the folders that lead there, never over anything (a rename only: a
    // version on another file system fails with EXDEV). False with errno in `error`.
    bool Keep(int dirFd, const char* name, std::string_view relative, int& error);
    // Moves the version of `relative` back to `name` in `dirFd`, unless something took the name.
    bool PutBack(int dirFd, const char* name, std::string_view relative);

private:
    FolderTree m_backup;
    std::string m_runPrefix;  // "/<versions folder>/<run folder>"
    std::string m_folder;     // the folder among the versions last asked for
};

// Deletes the run folders of the backup folder's versions that are older than the task's
// limit (counted from the run's clock), with everything in them: every file counts as a
// deletion and is reported as VersionExpired. A dry run only reports and counts.
Outcome ExpireVersions(TaskRun& run);

}  // namespace engine
