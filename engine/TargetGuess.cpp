// The dry run's view of a backup drive: its file system's type, read without writing.
#include "engine/TargetTraits.h"

#include <sys/vfs.h>

namespace engine {

namespace {

// Kernel file-system types (statfs's f_type) whose traits are known without a probe.
constexpr long FatType = 0x4d44;
constexpr long ExfatType = 0x2011BAB0;
constexpr long NtfsType = 0x5346544e;   // the old kernel driver
constexpr long Ntfs3Type = 0x7366746e;  // the current kernel driver

constexpr std::int64_t Milliseconds = 1000000;
constexpr std::int64_t Seconds = 1000000000;

}  // namespace

TargetTraits GuessBackupFolderTraits(const std::string& backupPath)
{
    TargetTraits traits;
    std::string folder = backupPath.empty() ? std::string("/") : backupPath;
    struct statfs info;
    while (statfs(folder.c_str(), &info) != 0) {
        const size_t slash = folder.find_last_of('/', folder.size() > 1 ? folder.size() - 2 : 0);
        if (folder == "/" || slash == std::string::npos)
            return traits;
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    switch (long(info.f_type)) {
    case FatType:
        traits.timeStepNs = 2 * Seconds;
        traits.localTime = true;
        traits.foldsCase = true;
        break;
    case ExfatType:
        traits.timeStepNs = 10 * Milliseconds;
        traits.foldsCase = true;
        break;
    case NtfsType:
    case Ntfs3Type: traits.timeStepNs = 100; break;
    default: break;
    }
    return traits;
}

}  // namespace engine
