#include "RefusingDrive.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marked drive; read by the calls below on any thread.
std::atomic<const RefusingDrive*> marked{nullptr};
std::string markedFolder;  // written only while nothing is marked

// The folder `fd` stands for, or the one of the file it is open on.
std::string PathOf(int fd)
{
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

bool IsInMarked(const std::string& path)
{
    return path.compare(0, markedFolder.size(), markedFolder) == 0 &&
           (path.size() == markedFolder.size() || path[markedFolder.size()] == '/');
}

bool IsRefusedName(const char* name)
{
    const size_t length = std::strlen(name);
    return std::strchr(name, ':') != nullptr || (length > 0 && name[length - 1] == '.');
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

RefusingDrive::RefusingDrive(const wxString& folder)
{
    markedFolder = folder.utf8_string();
    while (markedFolder.size() > 1 && markedFolder.back() == '/')
        markedFolder.pop_back();
    marked.store(this);
}

RefusingDrive::~RefusingDrive()
{
    marked.store(nullptr);
}

extern "C" int fchmod(int fd, mode_t mode)
{
    const RefusingDrive* drive = marked.load();
    if (drive && drive->chmodError != 0 && IsInMarked(PathOf(fd))) {
        errno = drive->chmodError;
        return -1;
    }
    static const auto real = Next<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

extern "C" int futimens(int fd, const struct timespec times[2])
{
    const RefusingDrive* drive = marked.load();
    if (drive && drive->timesError != 0 && IsInMarked(PathOf(fd))) {
        errno = drive->timesError;
        return -1;
    }
    static const auto real = Next<int (*)(int, const struct timespec*)>("futimens");
    return real(fd, times);
}

extern "C" int renameat(int oldDirFd, const char* oldName, int newDirFd, const char* newName)
{
    const RefusingDrive* drive = marked.load();
    if (drive && drive->renameError != 0 && IsRefusedName(newName) &&
        IsInMarked(newDirFd == AT_FDCWD ? std::string(newName) : PathOf(newDirFd))) {
        errno = drive->renameError;
        return -1;
    }
    static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(oldDirFd, oldName, newDirFd, newName);
}
