// The dry run's view of a backup drive: its file system's type, read without writing. The
// kernel names its own drivers' types; a FUSE driver's drive is told by the boot sector of
// the device or image it was mounted from.
#include "engine/TargetTraits.h"
#include "platform/MountTable.h"

#include <array>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace engine {

namespace {

// Kernel file-system types (statfs's f_type) whose traits are known without a probe.
constexpr long FatType = 0x4d44;
constexpr long ExfatType = 0x2011BAB0;
constexpr long NtfsType = 0x5346544e;   // the old kernel driver
constexpr long Ntfs3Type = 0x7366746e;  // the current kernel driver
constexpr long FuseType = 0x65735546;

constexpr std::int64_t Milliseconds = 1000000;
constexpr std::int64_t Seconds = 1000000000;

enum class Kind { Other, Fat, Exfat, Ntfs };

// The mount of the device `device`; empty when the table does not name it.
MountEntry MountOf(dev_t device)
{
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    for (MountEntry& mount : ReadMountTable()) {
        if (mount.device == wanted)
            return std::move(mount);
    }
    return MountEntry();
}

// The file system in the boot sector of the device or image at `source`.
Kind KindOfVolume(const std::string& source)
{
    const int fd = source.empty() ? -1 : open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Kind::Other;
    std::array<char, 512> sector{};
    const bool read = pread(fd, sector.data(), sector.size(), 0) == ssize_t(sector.size());
    close(fd);
    if (!read)
        return Kind::Other;
    const auto at = [&](size_t offset, const char* text) {
        return std::memcmp(sector.data() + offset, text, std::strlen(text)) == 0;
    };
    if (at(3, "NTFS    "))
        return Kind::Ntfs;
    if (at(3, "EXFAT   "))
        return Kind::Exfat;
    if (at(0x52, "FAT32") || at(0x36, "FAT1") || at(0x36, "FAT "))
        return Kind::Fat;
    return Kind::Other;
}

// The file system a FUSE driver's type names ("fuse.fusefat"), else its boot sector's.
Kind KindOfFuseMount(const MountEntry& mount)
{
    if (mount.type.find("exfat") != std::string::npos)
        return Kind::Exfat;
    if (mount.type.find("fat") != std::string::npos)
        return Kind::Fat;
    if (mount.type.find("ntfs") != std::string::npos)
        return Kind::Ntfs;
    return KindOfVolume(mount.source);
}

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
    Kind kind = Kind::Other;
    bool fuse = false;
    switch (long(info.f_type)) {
    case FatType: kind = Kind::Fat; break;
    case ExfatType: kind = Kind::Exfat; break;
    case NtfsType:
    case Ntfs3Type: kind = Kind::Ntfs; break;
    case FuseType: {
        struct stat st;
        fuse = true;
        if (stat(folder.c_str(), &st) == 0)
            kind = KindOfFuseMount(MountOf(st.st_dev));
        break;
    }
    default: break;
    }
    switch (kind) {
    case Kind::Fat:
        traits.timeStepNs = 2 * Seconds;
        traits.localTime = true;
        traits.foldsCase = true;
        break;
    case Kind::Exfat:
        // FUSE drivers differ in what they keep of the time: the coarsest step and either
        // clock, so that no unchanged file is listed.
        traits.timeStepNs = fuse ? 2 * Seconds : 10 * Milliseconds;
        traits.localTime = fuse;
        traits.foldsCase = true;
        break;
    case Kind::Ntfs: traits.timeStepNs = 100; break;
    case Kind::Other: break;
    }
    return traits;
}

}  // namespace engine
