#include "engine/TargetTraits.h"

#include "platform/FileOps.h"
#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::int64_t NsPerSecond = 1000000000;
constexpr std::int64_t Hour = 3600 * NsPerSecond;

// The probe's names have the form of the program's temporary files, so that a probe left by a
// killed run is never copied over, listed for clearing or kept: the next sweep removes it.
constexpr const char* ProbeName = ".brisvane-7e57ab1eca5e";
constexpr const char* ProbeRenamed = ".brisvane-7e57ab1eca5f";
constexpr const char* ProbeOtherCase = ".BRISVANE-7E57AB1ECA5E";
constexpr const char* ProbeFolder = ".brisvane-7e57ab1eca60";
constexpr const char* ProbeFolderRenamed = ".brisvane-7e57ab1eca61";
constexpr const char* ProbeInFolder = "p";

// An odd second with a sub-second part no file system keeps exactly unless it keeps
// nanoseconds: 2001-09-09 01:46:41.123456789 UTC (within FAT's years).
constexpr std::int64_t ProbeSeconds = 1000000001;
constexpr long ProbeNanoseconds = 123456789;

std::int64_t Nanoseconds(FileTime t)
{
    return t.seconds * NsPerSecond + t.nanoseconds;
}

// The steps in which file systems keep times, finest first.
constexpr std::array<std::int64_t, 6> KnownSteps = {1, 100, 1000, 10000000, NsPerSecond, 2 * NsPerSecond};

// The finest known step that explains reading `stored` back for `written`; 0 when none does
// (the time was not kept at all).
std::int64_t StepExplaining(std::int64_t written, std::int64_t stored)
{
    const std::int64_t difference = std::llabs(written - stored);
    for (const std::int64_t step : KnownSteps) {
        if (difference < step)
            return step;
    }
    return 0;
}

// Asks the file system itself, past the kernel's cache of file attributes: a FUSE driver's
// change of a time on rename shows only there until the cache expires.
bool ReadTime(int dirFd, const char* name, FileTime& time)
{
    struct statx st;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_MTIME, &st) != 0)
        return false;
    time = {st.stx_mtime.tv_sec, long(st.stx_mtime.tv_nsec)};
    return true;
}

void RemoveProbe(int dirFd)
{
    for (const char* name : {ProbeName, ProbeRenamed, ProbeOtherCase})
        unlinkat(dirFd, name, 0);
    for (const char* folder : {ProbeFolder, ProbeFolderRenamed}) {
        unlinkat(dirFd, (std::string(folder) + "/" + ProbeInFolder).c_str(), 0);
        unlinkat(dirFd, folder, AT_REMOVEDIR);
    }
}

// Whether a folder renamed keeps the file it holds.
bool FolderRenameKeepsContents(int dirFd)
{
    if (mkdirat(dirFd, ProbeFolder, 0700) != 0)
        return false;
    const int fd = openat(dirFd, (std::string(ProbeFolder) + "/" + ProbeInFolder).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    close(fd);
    FileTime time;
    return renameat(dirFd, ProbeFolder, dirFd, ProbeFolderRenamed) == 0 &&
           ReadTime(dirFd, (std::string(ProbeFolderRenamed) + "/" + ProbeInFolder).c_str(), time);
}

// Writes the probe file with the probe time and learns what the folder kept of it.
bool Probe(int dirFd, TargetTraits& traits)
{
    const int fd = openat(dirFd, ProbeName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool written = write(fd, "probe", 5) == 5;
    const bool closed = close(fd) == 0;
    const struct timespec times[2] = {{ProbeSeconds, ProbeNanoseconds}, {ProbeSeconds, ProbeNanoseconds}};
    if (!written || !closed || utimensat(dirFd, ProbeName, times, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    FileTime stored;
    if (!ReadTime(dirFd, ProbeName, stored))
        return false;
    const std::int64_t probeTime = Nanoseconds({ProbeSeconds, ProbeNanoseconds});
    std::int64_t step = StepExplaining(probeTime, Nanoseconds(stored));
    // Only FAT keeps times in 2-second steps, and FAT keeps them in local time; a driver may
    // even read a time back one hour off from what it wrote, away from UTC.
    traits.localTime = step >= 2 * NsPerSecond;
    if (step == 0) {
        step = std::max(StepExplaining(probeTime + Hour, Nanoseconds(stored)), StepExplaining(probeTime - Hour, Nanoseconds(stored)));
        traits.localTime = true;
    }
    if (step == 0)
        return false;
    traits.timeStepNs = step;

    // A drive that folds case refuses to make the other spelling as a new file. (Comparing
    // the identities of the two spellings tells nothing on FUSE drivers that number their
    // files by path.)
    const int other = openat(dirFd, ProbeOtherCase, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (other >= 0) {
        close(other);
        unlinkat(dirFd, ProbeOtherCase, 0);
    } else if (errno == EEXIST) {
        traits.foldsCase = true;
        traits.folderRenameKeepsContents = FolderRenameKeepsContents(dirFd);
    } else {
        return false;
    }

    if (renameat(dirFd, ProbeName, dirFd, ProbeRenamed) != 0)
        return false;
    FileTime renamed;
    if (!ReadTime(dirFd, ProbeRenamed, renamed))
        return false;
    traits.renameSetsTime = Nanoseconds(renamed) != Nanoseconds(stored);
    return true;
}

}  // namespace

TargetTraits ProbeBackupFolder(const std::string& backupPath)
{
    TargetTraits traits;
    const int dirFd = OpenFolderAt(AT_FDCWD, backupPath.c_str(), true);
    if (dirFd < 0)
        return traits;
    // A probe left by a killed run goes first.
    RemoveProbe(dirFd);
    if (!Probe(dirFd, traits))
        traits = TargetTraits();
    RemoveProbe(dirFd);
    CloseFd(dirFd);
    return traits;
}

bool SameFileTime(const TargetTraits& target, FileTime source, FileTime copy)
{
    if (source.seconds == copy.seconds)
        return true;
    const std::int64_t difference = std::llabs(Nanoseconds(source) - Nanoseconds(copy));
    const std::int64_t step = target.timeStepNs > 0 ? target.timeStepNs : 1;
    if (difference < step)
        return true;
    return target.localTime && std::llabs(difference - Hour) < step;
}

}  // namespace engine
