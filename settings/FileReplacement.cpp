#include "settings/FileReplacement.h"

#include <cerrno>
#include <ctime>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::string& content)
{
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Creates a new file beside `target` with a name no one else uses; the umask applies.
int CreateTemporary(const std::string& target, std::string& tempPath)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof(letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i)
            suffix += letters[pick(random)];
        tempPath = FolderOf(target) + "/." + NameOf(target) + "." + suffix;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool IsTemporaryNameOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 8 || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i)
        if (!isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// A save killed between creating its temporary file and renaming it leaves that file behind.
// Only one Brisvane writes a given file, and a save takes far less than a minute, so a
// temporary file older than that belongs to no save still running.
void RemoveLeftoverTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const time_t oldest = time(nullptr) - 60;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryNameOf(entry->d_name, name))
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_mtime < oldest)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

ReplaceResult Failed(int error, const std::string& tempPath)
{
    if (!tempPath.empty())
        unlink(tempPath.c_str());
    return {false, error ? error : EIO};
}

}  // namespace

std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || size_t(n) >= target.size())
            return current;
        target.resize(size_t(n));
        current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
    }
    return current;
}

ReplaceResult ReplaceFileContent(const std::string& path, const std::string& content)
{
    const std::string target = FollowLinks(path);
    struct stat old;
    const bool existed = stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return {false, EISDIR};
    RemoveLeftoverTemporaries(target);
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0)
        return Failed(errno, std::string());
    // The new file keeps the old one's permissions.
    bool ok = !existed || fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, content) && fsync(fd) == 0;
    const int writeError = errno;
    if (close(fd) != 0 && ok)
        return Failed(errno, tempPath);
    if (!ok)
        return Failed(writeError, tempPath);
    if (rename(tempPath.c_str(), target.c_str()) != 0)
        return Failed(errno, tempPath);
    // The rename itself reaches the disk with the folder.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return {};
}
