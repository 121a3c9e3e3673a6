// The crash-safe copy of one open regular file into a folder: temporary file, content,
// permission bits and times, then one rename over the destination name.
#pragma once

#include "platform/CancelCheck.h"

#include <functional>
#include <string>

#include <sys/stat.h>

// A copy that can be cancelled asks between chunks of at most this many bytes.
inline constexpr off_t CancelCheckBytes = off_t(8) << 20;

// The step of a copy that failed: the same errno means different things at different steps.
enum class CopyStep { OpenSource, CreateTemporary, Content, Times, KeepOld, Rename };

// What a copy tells beyond success or errno.
struct CopyNotes {
    CopyStep failedAt = CopyStep::OpenSource;  // meaningful after a failure
    // The destination refused the permission bits (its file system cannot store them); the
    // copy was made all the same.
    bool permissionsRefused = false;
    // Asked once the complete copy waits beside the name, just before it takes the name (to
    // move the old file away): false, with errno in `error`, fails the copy at KeepOld and
    // leaves the name as it is.
    std::function<bool(int& error)> beforeReplace;
};

// Whether `error` from a permission change means the file system cannot store permissions
// (rather than that something went wrong).
bool IsPermissionChangeUnsupported(int error);

// Copies the content of `in` (whose status is `st`) to `name` in `dirFd` by way of a
// temporary file beside it. On failure (or a cancel) `name` is untouched, the temporary file
// removed and `error` holds errno (ECANCELED for a cancel). A permission change the
// destination refuses is noted in `notes` and does not fail the copy; times it refuses do.
// With `timesAfterRename` the times are set again once the copy has its name (for file systems
// that stamp a renamed file with the time of the rename); should that fail, `name` holds the
// new content and false is returned.
bool WriteCopyBeside(int in, const struct stat& st, int dirFd, const char* name, int& error,
                     const CancelCheck& cancelled = CancelCheck(), CopyNotes* notes = nullptr,
                     bool timesAfterRename = false);

// Copies `length` bytes at `offset` of `in` to the same offset of `out`, in the kernel where
// it can (copy_file_range, then sendfile) and through a buffer where it cannot. Stops early,
// successfully, when `in` ends sooner. With `cancelled`, stops with ECANCELED once it says so.
bool CopyByteRange(int in, int out, off_t offset, off_t length, int& error,
                   const CancelCheck& cancelled = CancelCheck());

// Copies all of `in` (size `st.st_size`) to the empty file `out`, leaving holes where `in` has
// them.
bool CopyContent(int in, int out, const struct stat& st, int& error, const CancelCheck& cancelled = CancelCheck());

// A fresh temporary name for a file in a folder: hidden, with a random part.
std::string TemporaryName(unsigned attempt);
