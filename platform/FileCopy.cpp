#include "platform/FileCopy.h"

#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace {

enum class CopyMethod { CopyFileRange, SendFile, ReadWrite };

// Errors after which the next, more general method is worth trying.
bool MethodUnsupported(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == ENOTSUP || error == EBADF;
}

bool IsCancelled(const CancelCheck& cancelled, int& error)
{
    if (!cancelled || !cancelled())
        return false;
    error = ECANCELED;
    return true;
}

bool CopyThroughBuffer(int in, int out, off_t offset, off_t length, int& error, const CancelCheck& cancelled)
{
    constexpr size_t bufferSize = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[bufferSize]);
    while (length > 0) {
        if (IsCancelled(cancelled, error))
            return false;
        const ssize_t got = pread(in, buffer.get(), size_t(std::min<off_t>(length, bufferSize)), offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (got == 0)
            return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = pwrite(out, buffer.get() + done, size_t(got - done), offset + done);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                return false;
            }
            done += put;
        }
        offset += got;
        length -= got;
    }
    return true;
}

// One kernel-side transfer step; returns bytes moved, 0 at the end of `in`, -1 on error.
ssize_t KernelStep(CopyMethod method, int in, int out, off_t& inPos, off_t& outPos, off_t length, off_t maxChunk)
{
    const size_t chunk = size_t(std::min<off_t>(length, maxChunk));
    if (method == CopyMethod::CopyFileRange) {
        loff_t a = inPos, b = outPos;
        const ssize_t n = copy_file_range(in, &a, out, &b, chunk, 0);
        if (n > 0) {
            inPos += n;
            outPos += n;
        }
        return n;
    }
    if (lseek(out, outPos, SEEK_SET) < 0)
        return -1;
    const ssize_t n = sendfile(out, in, &inPos, chunk);
    if (n > 0)
        outPos += n;
    return n;
}

}  // namespace

bool CopyByteRange(int in, int out, off_t offset, off_t length, int& error, const CancelCheck& cancelled)
{
    CopyMethod method = CopyMethod::CopyFileRange;
    off_t inPos = offset, outPos = offset;
    const off_t end = offset + length;
    // Smaller kernel steps when a cancel must be seen while one large file is copied.
    const off_t maxChunk = cancelled ? CancelCheckBytes : off_t(1) << 30;
    while (inPos < end) {
        if (IsCancelled(cancelled, error))
            return false;
        if (method == CopyMethod::ReadWrite)
            return CopyThroughBuffer(in, out, inPos, end - inPos, error, cancelled);
        const ssize_t n = KernelStep(method, in, out, inPos, outPos, end - inPos, maxChunk);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        // Nothing was moved by the failed call, so the next method starts where this one stopped.
        if (MethodUnsupported(errno)) {
            method = method == CopyMethod::CopyFileRange ? CopyMethod::SendFile : CopyMethod::ReadWrite;
            continue;
        }
        error = errno;
        return false;
    }
    return true;
}

bool CopyContent(int in, int out, const struct stat& st, int& error, const CancelCheck& cancelled)
{
    const off_t size = st.st_size;
    if (size == 0)
        return true;
    // A file that has as many blocks as bytes has no holes: copy it in one range.
    if (off_t(st.st_blocks) * 512 >= size)
        return CopyByteRange(in, out, 0, size, error, cancelled);
    off_t pos = 0;
    while (pos < size) {
        const off_t data = lseek(in, pos, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;  // only a hole is left
            return CopyByteRange(in, out, pos, size - pos, error, cancelled);
        }
        off_t hole = lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = size;
        if (!CopyByteRange(in, out, data, hole - data, error, cancelled))
            return false;
        pos = hole;
    }
    if (ftruncate(out, size) != 0) {
        error = errno;
        return false;
    }
    return true;
}

std::string TemporaryName(unsigned attempt)
{
    // splitmix64 over the clock, the process and the attempt: names differ between tries
    // and between processes writing into one folder.
    std::uint64_t x = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      (std::uint64_t(getpid()) << 32) ^ attempt;
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    char name[32];
    std::snprintf(name, sizeof name, ".brisvane-%012llx", static_cast<unsigned long long>(x & 0xFFFFFFFFFFFFull));
    return name;
}

bool IsPermissionChangeUnsupported(int error)
{
    // FAT and exFAT drivers answer EPERM for modes they cannot store, FUSE drivers without a
    // chmod ENOSYS, others EOPNOTSUPP.
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

bool WriteCopyBeside(int in, const struct stat& st, int dirFd, const char* name, int& error,
                     const CancelCheck& cancelled, CopyNotes* notes, bool timesAfterRename)
{
    CopyNotes ignored;
    CopyNotes& note = notes ? *notes : ignored;
    std::string temporary;
    note.failedAt = CopyStep::CreateTemporary;
    const int out = CreateTemporaryAt(dirFd, 0600, temporary, error);
    if (out < 0)
        return false;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    note.failedAt = CopyStep::Content;
    bool ok = CopyContent(in, out, st, error, cancelled);
    if (ok && fchmod(out, st.st_mode & 0777) != 0) {
        // The content is what matters: a drive that keeps no permissions still keeps the copy.
        if (IsPermissionChangeUnsupported(errno)) {
            note.permissionsRefused = true;
        } else {
            error = errno;
            ok = false;
        }
    }
    if (ok)
        note.failedAt = CopyStep::Times;
    // A time the drive refuses would make the next run copy the file again: that fails.
    if (ok && futimens(out, times) != 0) {
        error = errno;
        ok = false;
    }
    if (ok && note.beforeReplace) {
        note.failedAt = CopyStep::KeepOld;
        ok = note.beforeReplace(error);
    }
    if (ok)
        note.failedAt = CopyStep::Rename;
    if (!FinishTemporaryAt(dirFd, out, temporary, name, ok, error))
        return false;
    if (timesAfterRename && utimensat(dirFd, name, times, AT_SYMLINK_NOFOLLOW) != 0) {
        note.failedAt = CopyStep::Times;
        error = errno;
        return false;
    }
    return true;
}
