/*
 * Wraps the Linux file calls so that callers get statuses and entry kinds in the program's own
 * types, and failures as false or -1 with errno either stored in `error` or left in place.
 * Functions ending in At take a name relative to an open folder, so a walk can open a folder, list
 * it and act on its entries without building full paths. Copying checks the source here and leaves
 * the writing to WriteCopyBeside.
 */
#include "platform/FileOps.h"

#include "platform/FileCopy.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

EntryKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::Regular;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

void FillStatus(const struct stat& st, FileStatus& status)
{
    status.kind = KindOfMode(st.st_mode);
    status.size = std::uint64_t(st.st_size);
    status.mtimeSeconds = std::int64_t(st.st_mtim.tv_sec);
    status.mtimeNanoseconds = st.st_mtim.tv_nsec;
    status.mode = st.st_mode;
    status.id = FileId{st.st_dev, st.st_ino};
}

// getdents64 reports entries in records laid out as struct dirent64 (d_name as long as
// d_reclen says).
FolderEntry EntryOf(const struct dirent64& d)
{
    switch (d.d_type) {
    case DT_REG: return {d.d_name, EntryKind::Regular, true};
    case DT_DIR: return {d.d_name, EntryKind::Folder, true};
    case DT_LNK: return {d.d_name, EntryKind::Link, true};
    // The file system did not report a type here, so Other is no finding about the entry. The
    // false sets this case apart from the default below, where the type is known to be something
    // else.
    case DT_UNKNOWN: return {d.d_name, EntryKind::Other, false};
    default: return {d.d_name, EntryKind::Other, true};
    }
}

bool IsDotOrDotDot(const char* name)
{
    // Each byte is read only if the one before it was a dot, so the test stays inside short names.
    // ".git" and "..a" are not matched.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool ReadStatus(const char* path, FileStatus& status, int& error)
{
    struct stat st;
    if (stat(path, &st) != 0) {
        error = errno;
        return false;
    }
    FillStatus(st, status);
    return true;
}

bool ReadStatusAt(int dirFd, const char* name, bool followLink, FileStatus& status, int& error)
{
    struct stat st;
    if (fstatat(dirFd, name, &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return false;
    }
    FillStatus(st, status);
    return true;
}

// Has no `error` parameter: after a false result the reason is still in errno.
bool ReadStatusOf(int fd, FileStatus& status)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    FillStatus(st, status);
    return true;
}

bool IsMissingError(int error)
{
    // ELOOP: a link that can never be resolved names no file either.
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// Appends to `entries` without clearing it, so after a failure it can hold part of the listing.
// Entries come in the order the kernel reports them.
bool ReadFolderEntries(int dirFd, std::vector<FolderEntry>& entries, int& error, bool fresh)
{
    // The read position belongs to the open folder, so a descriptor that was listed before would
    // continue at its end and yield nothing. `fresh` saves this call for one that has not been
    // read yet.
    if (!fresh && lseek(dirFd, 0, SEEK_SET) < 0) {
        error = errno;
        return false;
    }
    alignas(struct dirent64) char buffer[32768];
    for (;;) {
        const ssize_t got = getdents64(dirFd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        for (ssize_t pos = 0; pos < got;) {
            const auto* d = reinterpret_cast<const struct dirent64*>(buffer + pos);
            if (!IsDotOrDotDot(d->d_name))
                entries.push_back(EntryOf(*d));
            // Records differ in length with their names, so only d_reclen leads to the next one.
            pos += d->d_reclen;
        }
    }
}

// The caller owns the returned descriptor and gives it back with CloseFd. Without `followLink`, a
// name that is itself a link fails to open, even if it points to a folder.
int OpenFolderAt(int dirFd, const char* name, bool followLink)
{
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (!followLink)
        flags |= O_NOFOLLOW;
    return openat(dirFd, name, flags);
}

void CloseFd(int fd)
{
    // A failed OpenFolderAt result can be passed in as it is.
    if (fd >= 0)
        close(fd);
}

bool MakeFolderAt(int dirFd, const char* name)
{
    // The process umask narrows these bits. A name that already exists gives false with EEXIST.
    return mkdirat(dirFd, name, 0777) == 0;
}

bool AddOwnerWriteAt(int dirFd, const char* name, const FileStatus* known)
{
    FileStatus status;
    if (known) {
        status = *known;
    } else {
        int error = 0;
        if (!ReadStatusAt(dirFd, name, false, status, error))
            return false;
    }
    // Nothing to change counts as success, and a link is left alone because its own mode plays no
    // part in access.
    if (status.kind == EntryKind::Link || (status.mode & S_IWUSR))
        return true;
    // The mask drops the file type bits and keeps the special ones: a regular file with mode
    // 0100444 gives 0444, then 0644.
    const mode_t wanted = (status.mode & 07777) | S_IWUSR;
    if (fchmodat(dirFd, name, wanted, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    // Without fchmodat2 the C library may refuse the no-follow form; the entry was seen not
    // to be a link just now.
    if (errno == ENOTSUP || errno == EOPNOTSUPP)
        return fchmodat(dirFd, name, wanted, 0) == 0;
    return false;
}

bool RemoveFileAt(int dirFd, const char* name)
{
    // Removes a link itself and not its target; a folder is refused.
    return unlinkat(dirFd, name, 0) == 0;
}

bool RemoveFolderAt(int dirFd, const char* name)
{
    // Succeeds only for an empty folder, so its contents have to be removed first.
    return unlinkat(dirFd, name, AT_REMOVEDIR) == 0;
}

bool CopyRegularFile(const char* sourcePath, int dirFd, const char* name, int& error, const CancelCheck& cancelled)
{
    return CopyRegularFileAt(AT_FDCWD, sourcePath, dirFd, name, error, cancelled);
}

bool CopyRegularFileAt(int sourceDirFd, const char* sourceName, int dirFd, const char* name, int& error,
                       const CancelCheck& cancelled, CopyNotes* notes, bool timesAfterRename)
{
    if (notes)
        notes->failedAt = CopyStep::OpenSource;
    // Non-blocking open: a source replaced by a FIFO since its status was read must not hang
    // the run; it is refused below like any other file that is not regular.
    const int in = openat(sourceDirFd, sourceName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) {
        error = errno;
        return false;
    }
    struct stat st;
    // The status is taken from the open descriptor, so it describes the very file whose content is
    // copied, even if the name has since been given to another.
    if (fstat(in, &st) != 0) {
        // Saved before close, which may overwrite errno.
        error = errno;
        close(in);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = EINVAL;
        close(in);
        return false;
    }
    // WriteCopyBeside leaves `in` open, so it is closed here whether the copy succeeded or not.
    const bool ok = WriteCopyBeside(in, st, dirFd, name, error, cancelled, notes, timesAfterRename);
    close(in);
    return ok;
}
