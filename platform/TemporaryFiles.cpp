/*
 * Replaces small files by filling a hidden temporary file in the destination folder and renaming
 * it over the target. Creation tries to put an flock on the new descriptor, and the removal of
 * leftovers must get the same lock before it deletes, which is how it tells a file in progress
 * from an abandoned one. The lock lasts until the finishing step closes the descriptor, just
 * before the rename.
 */
#include "platform/TemporaryFiles.h"

#include "platform/FileCopy.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view TemporaryPrefix = ".brisvane-";
constexpr size_t TemporaryDigits = 12;

bool WriteAll(int fd, const std::string& content, int& error)
{
    // write may accept only part of the content, so each round goes on after the bytes already
    // taken.
    for (size_t done = 0; done < content.size();) {
        const ssize_t put = write(fd, content.data() + done, content.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        done += size_t(put);
    }
    return true;
}

}  // namespace

bool IsTemporaryName(std::string_view name)
{
    // A match has 22 characters, 10 of prefix and 12 lowercase hex digits: .brisvane-00000000000a
    // passes, the same name with a capital A does not.
    if (name.size() != TemporaryPrefix.size() + TemporaryDigits || name.substr(0, TemporaryPrefix.size()) != TemporaryPrefix)
        return false;
    for (const char c : name.substr(TemporaryPrefix.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void HoldWhileWriting(int fd)
{
    // The result is not checked, so writing goes on even where the file system refuses the lock.
    flock(fd, LOCK_EX | LOCK_NB);
}

bool RemoveLeftoverAt(int dirFd, const char* name)
{
    if (!IsTemporaryName(name))
        return false;
    // O_NONBLOCK keeps a FIFO with such a name from stalling the open.
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool removed = false;
    // A lock held by a copy still in progress keeps its file.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = unlinkat(dirFd, name, 0) == 0;
    close(fd);
    return removed;
}

int RemoveLeftoversIn(int dirFd)
{
    std::vector<FolderEntry> entries;
    int error = 0;
    ReadFolderEntries(dirFd, entries, error);
    int removed = 0;
    for (const FolderEntry& entry : entries) {
        // Entries of unknown kind are tried too, since RemoveLeftoverAt checks the type itself.
        if ((!entry.kindKnown || entry.kind == EntryKind::Regular) && RemoveLeftoverAt(dirFd, entry.name.c_str()))
            ++removed;
    }
    return removed;
}

int CreateTemporaryAt(int dirFd, mode_t mode, std::string& name, int& error)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(attempt);
        // O_EXCL refuses a name already in use; the loop then tries the next one, and gives up
        // with EEXIST after 100.
        const int fd = openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            HoldWhileWriting(fd);
            return fd;
        }
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

bool FinishTemporaryAt(int dirFd, int fd, const std::string& temporary, const char* name, bool ok, int& error)
{
    // close can report a delayed write error (network file systems).
    if (close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && renameat(dirFd, temporary.c_str(), dirFd, name) != 0) {
        error = errno;
        ok = false;
    }
    // The result of the removal is ignored, so error keeps the reason for the failure.
    if (!ok)
        unlinkat(dirFd, temporary.c_str(), 0);
    return ok;
}

namespace {

// The new file is created with `createMode` (less the umask), then given exactly `keptMode`
// unless that is negative.
bool WriteThroughTemporary(int dirFd, const char* name, const std::string& content, int& error, bool durable,
                           mode_t createMode, int keptMode)
{
    std::string temporary;
    const int out = CreateTemporaryAt(dirFd, createMode, temporary, error);
    if (out < 0)
        return false;
    bool ok = true;
    // Unlike the creation mode, fchmod ignores the umask: under umask 022 a file created with 0666
    // gets 0644, while a kept 0664 stays 0664.
    if (keptMode >= 0 && fchmod(out, mode_t(keptMode)) != 0) {
        error = errno;
        ok = false;
    }
    ok = ok && WriteAll(out, content, error);
    if (ok && durable && fsync(out) != 0) {
        error = errno;
        ok = false;
    }
    // Called after a failure too, because it closes the descriptor and removes the temporary file.
    return FinishTemporaryAt(dirFd, out, temporary, name, ok, error);
}

}  // namespace

bool WriteFileAtomically(int dirFd, const char* name, const std::string& content, int& error, bool durable)
{
    return WriteThroughTemporary(dirFd, name, content, error, durable, 0644, -1);
}

bool ReplaceFileAt(int dirFd, const char* name, const std::string& content, int& error)
{
    struct stat old;
    int keptMode = -1;
    // When no status can be had, as for a new file, keptMode stays -1 and the creation mode
    // stands.
    if (fstatat(dirFd, name, &old, 0) == 0) {
        if (S_ISDIR(old.st_mode)) {
            error = EISDIR;
            return false;
        }
        keptMode = int(old.st_mode & 07777);
    }
    if (!WriteThroughTemporary(dirFd, name, content, error, true, 0666, keptMode))
        return false;
    // The rename itself reaches the disk with the folder.
    fsync(dirFd);
    return true;
}
