#include "engine/TargetTraits.h"

#include "platform/FileOps.h"
#include "platform/TemporaryFiles.h"

#include <array>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
bool ReadTime(int dirFd, const char* name, FileTime& time, FileId* id = nullptr)
{
    struct statx st;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_MTIME | STATX_INO, &st) != 0)
        return false;
    time = {st.stx_mtime.tv_sec, long(st.stx_mtime.tv_nsec)};
    if (id)
        *id = FileId{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    return true;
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
    FileId id;
    if (!ReadTime(dirFd, ProbeName, stored, &id))
        return false;
    const std::int64_t step = StepExplaining(Nanoseconds({ProbeSeconds, ProbeNanoseconds}), Nanoseconds(stored));
    if (step == 0)
        return false;
    traits.timeStepNs = step;
    // Only FAT keeps times in 2-second steps, and FAT keeps them in local time.
    traits.localTime = step >= 2 * NsPerSecond;

    FileTime other;
    FileId otherId;
    traits.foldsCase = ReadTime(dirFd, ProbeOtherCase, other, &otherId) && otherId == id;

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
    unlinkat(dirFd, ProbeName, 0);
    unlinkat(dirFd, ProbeRenamed, 0);
    if (!Probe(dirFd, traits))
        traits = TargetTraits();
    unlinkat(dirFd, ProbeName, 0);
    unlinkat(dirFd, ProbeRenamed, 0);
    CloseFd(dirFd);
    return traits;
}

bool SameFileTime(const TargetTraits& target, FileTime source, FileTime copy, bool sameSize)
{
    if (source.seconds == copy.seconds)
        return true;
    const std::int64_t difference = std::llabs(Nanoseconds(source) - Nanoseconds(copy));
    const std::int64_t step = target.timeStepNs > 0 ? target.timeStepNs : 1;
    if (difference < step)
        return true;
    return target.localTime && sameSize && std::llabs(difference - Hour) < step;
}

}  // namespace engine
