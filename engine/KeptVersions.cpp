/*
 * Handles a run's versions from naming to removal. VersionKeeper renames backup files into a
 * folder named for the run, repeating their folder path below it, and can rename them back.
 * ExpireVersions later reads the time back out of those folder names, not from file dates, and
 * deletes the folders at or before the cutoff. The writer and the reader of the names must
 * therefore keep to the same form.
 */
#include "engine/KeptVersions.h"

#include "engine/BackupWalk.h"
#include "engine/ClearBackupFolder.h"
#include "engine/Engine.h"
#include "engine/PathText.h"
#include "engine/TaskRun.h"
#include "engine/TaskScope.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <fcntl.h>

namespace engine {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::size_t RunFolderNameLength = 17;  // "2026-12-15_103000"

// Takes exactly `digits` decimal digits, with no sign or space; the caller must make sure that
// `text` reaches that far.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& value)
{
    value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The run folders below the versions folder, by name, with the time each stands for.
struct RunFolder {
    std::string name;
    std::int64_t time;
};

std::vector<RunFolder> RunFoldersIn(FolderTree& backup)
{
    std::vector<RunFolder> found;
    const int fd = backup.Folder(std::string("/") + VersionsFolderName, false);
    std::vector<FolderEntry> entries;
    int error = 0;
    // Without a readable versions folder the list is empty and nothing expires.
    if (fd < 0 || !ReadFolderEntries(fd, entries, error, true))
        return found;
    for (const FolderEntry& entry : entries) {
        const std::optional<std::int64_t> time = RunTimeOfFolderName(entry.name);
        FileStatus status;
        // Both the form of the name and the kind must fit, so other entries in the versions folder
        // are left alone.
        if (time && ReadStatusAt(fd, entry.name.c_str(), false, status, error) && status.kind == EntryKind::Folder)
            found.push_back({entry.name, *time});
    }
    // Names are zero-padded with the year first, so the oldest run comes first.
    std::sort(found.begin(), found.end(), [](const RunFolder& a, const RunFolder& b) { return a.name < b.name; });
    return found;
}

// Deletes (or in a dry run, only names) every file of one run folder, then its folders.
void ExpireRunFolder(TaskRun& run, FolderTree& backup, const RunFolder& folder)
{
    const std::string relativeRoot = std::string("/") + VersionsFolderName + "/" + folder.name;
    const std::string root = PathBelow(run.task.backupPath, relativeRoot);
    // A tree of its own, rooted at the run folder, makes the collected paths relative to it; `root
    // + file` is then the full path.
    FolderTree versions(root, nullptr);
    std::vector<std::string> files;
    std::vector<std::string> folders;
    const BackupFileVisitor collect = [&](std::string_view parent, long, std::string_view name) {
        files.push_back(std::string(parent).append("/").append(name));
    };
    WalkBackupFiles(versions, collect, &folders, &run.scope.Token(), !run.dryRun);
    RunCounters& counters = run.result.counters;
    FileEvent event;
    event.action = FileAction::VersionExpired;
    event.reason = FileReason::VersionAged;
    // Whole days only: an age of 950000 seconds gives 10.
    event.days = long((run.clock.now - folder.time) / SecondsPerDay);
    for (const std::string& file : files) {
        // A dry run skips the removal but still reaches the count and the event below.
        if (!run.dryRun && !RemoveBackupFile(versions, file)) {
            run.scope.CountedError(counters, ErrorKind::FileNotDeleted, root + file, errno);
            continue;
        }
        ++counters.deleted;
        event.path = root + file;
        run.scope.Event(event);
    }
    if (run.dryRun)
        return;
    // Inner folders first; a folder that still holds a file that could not go stays quietly.
    std::sort(folders.begin(), folders.end());
    // A parent such as "/a" sorts before "/a/b", so going backwards empties it of subfolders
    // before its own turn.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        RemoveBackupSubfolder(versions, *it);
    // The run folder is the root of `versions`, so it has a relative path only in the `backup`
    // tree.
    RemoveBackupSubfolder(backup, relativeRoot);
}

}  // namespace

std::string VersionRunFolderName(std::int64_t runTime)
{
    const std::time_t time = std::time_t(runTime);
    std::tm local{};
    localtime_r(&time, &local);
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

std::optional<std::int64_t> RunTimeOfFolderName(std::string_view name)
{
    // The length is tested first; the fixed positions read here and by ReadNumber rely on it.
    if (name.size() != RunFolderNameLength || name[4] != '-' || name[7] != '-' || name[10] != '_')
        return std::nullopt;
    std::tm local{};
    if (!ReadNumber(name, 0, 4, local.tm_year) || !ReadNumber(name, 5, 2, local.tm_mon) ||
        !ReadNumber(name, 8, 2, local.tm_mday) || !ReadNumber(name, 11, 2, local.tm_hour) ||
        !ReadNumber(name, 13, 2, local.tm_min) || !ReadNumber(name, 15, 2, local.tm_sec))
        return std::nullopt;
    // The C library counts years from 1900 and months from 0: "2026-12" becomes 126 and 11.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // Lets mktime work out whether daylight saving applied on that date; a 0 would shift summer
    // times by an hour.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == std::time_t(-1))
        return std::nullopt;
    return std::int64_t(time);
}

// Makes no folder: the run folder appears with the first Keep, so a run that keeps nothing leaves
// none.
VersionKeeper::VersionKeeper(const std::string& backupPath, const std::string& runFolder)
    : m_backup(backupPath, nullptr), m_runPrefix(std::string("/") + VersionsFolderName + "/" + runFolder)
{
}

std::string VersionKeeper::TargetOf(std::string_view relative) const
{
    return PathBelow(m_backup.RootPath(), m_runPrefix + std::string(relative));
}

bool VersionKeeper::Keep(int dirFd, const char* name, std::string_view relative, int& error)
{
    m_folder.assign(m_runPrefix).append(ParentOf(relative));
    const int versionFd = m_backup.Folder(m_folder, true);
    // With RENAME_NOREPLACE a name already taken fails with EEXIST instead of being overwritten.
    // errno comes from whichever of the two calls failed.
    if (versionFd < 0 || renameat2(dirFd, name, versionFd, name, RENAME_NOREPLACE) != 0) {
        error = errno;
        return false;
    }
    return true;
}

bool VersionKeeper::PutBack(int dirFd, const char* name, std::string_view relative)
{
    m_folder.assign(m_runPrefix).append(ParentOf(relative));
    // Nothing is created here: if the folder is missing, there is no version to put back.
    const int versionFd = m_backup.Folder(m_folder, false);
    return versionFd >= 0 && renameat2(versionFd, name, dirFd, name, RENAME_NOREPLACE) == 0;
}

Outcome ExpireVersions(TaskRun& run)
{
    // No cutoff means that versions are off or that their age limit gave no usable date; nothing
    // expires then.
    if (!run.versionCutoff)
        return Outcome::Done;
    FolderTree backup(run.task.backupPath, nullptr);
    for (const RunFolder& folder : RunFoldersIn(backup)) {
        if (run.scope.Cancelled())
            return Outcome::Cancelled;
        // The cutoff itself counts as expired. With 30 days and a start at 2026-12-15 10:30:00,
        // "2026-11-15_103000" goes and "2026-11-15_103001" stays.
        if (folder.time <= *run.versionCutoff)
            ExpireRunFolder(run, backup, folder);
    }
    return Outcome::Done;
}

}  // namespace engine
