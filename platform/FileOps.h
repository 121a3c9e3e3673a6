// The Linux file layer of a backup run: status reads, folder entries, the crash-safe copy
// of a regular file and removals. Paths are raw bytes (UTF-8 by convention, never run
// through the C library locale). Calls that take a folder descriptor never follow a link
// in the name they are given.
#pragma once

#include "platform/CancelCheck.h"

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

struct CopyNotes;

enum class EntryKind { Regular, Folder, Link, Other };

// Identity of a file system object, to recognise one folder reached by two paths.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
    bool operator!=(const FileId& o) const { return !(*this == o); }
};

// What one stat gives: the 64-bit size, the modification time and the kind.
struct FileStatus {
    EntryKind kind = EntryKind::Other;
    std::uint64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    long mtimeNanoseconds = 0;
    mode_t mode = 0;
    FileId id;
};

// Status of `path`, links followed. On failure returns false and sets `error` to errno.
bool ReadStatus(const char* path, FileStatus& status, int& error);
// Status of `name` in folder `dirFd`; a link in the name's place is followed only when
// `followLink` is set.
bool ReadStatusAt(int dirFd, const char* name, bool followLink, FileStatus& status, int& error);
// Status of an open descriptor.
bool ReadStatusOf(int fd, FileStatus& status);

// Errors meaning "there is no such file" rather than "it could not be read".
bool IsMissingError(int error);

// One entry of a folder as the folder reports it; kind Other covers unknown types too.
struct FolderEntry {
    std::string name;
    EntryKind kind;
    bool kindKnown;  // false when the file system did not say (the caller must stat)
};

// Reads every entry of the open folder `dirFd` except "." and "..", from the start of the
// folder whatever was read through the descriptor before (`fresh`: nothing was, so the
// rewind is left out). Returns false, with errno in `error`, when the folder cannot be read to
// the end; entries read before a failure are still returned.
bool ReadFolderEntries(int dirFd, std::vector<FolderEntry>& entries, int& error, bool fresh = false);

// Opens a folder to read or to open entries below it: `name` in `dirFd` (AT_FDCWD for a
// path), optionally refusing a link. Returns the descriptor or -1 with errno set.
int OpenFolderAt(int dirFd, const char* name, bool followLink);
void CloseFd(int fd);

// Creates folder `name` in `dirFd` with permission 0777 (less the umask).
bool MakeFolderAt(int dirFd, const char* name);

// Adds the owner's write permission to `name` in `dirFd` when it lacks it; links are left
// as they are. `known` is the entry's status when the caller has it already (or null).
bool AddOwnerWriteAt(int dirFd, const char* name, const FileStatus* known);

// Removes the non-folder entry `name` of `dirFd` (a link is removed, not its target).
bool RemoveFileAt(int dirFd, const char* name);
// Removes the empty folder `name` of `dirFd`.
bool RemoveFolderAt(int dirFd, const char* name);

// Copies the regular file at `sourcePath` (links followed) to `name` in `dirFd`. The content
// goes into a new temporary file beside `name`, which gets the source's permission bits and
// times and then replaces `name` in one rename: whatever goes wrong (source missing or not a
// regular file, read error, full disk), `name` is left as it was and the temporary file is
// gone. Holes of sparse files stay holes. Returns false with errno in `error` on failure.
// With `cancelled`, the copy asks it between chunks and, once it says so, stops the same way
// with ECANCELED.
bool CopyRegularFile(const char* sourcePath, int dirFd, const char* name, int& error,
                     const CancelCheck& cancelled = CancelCheck());
// The same for the source file `sourceName` in folder `sourceDirFd` (a link in its place is
// followed), so that paths of any length can be copied.
// `notes`, when given, tells the step that failed and what the destination did not keep. With
// `timesAfterRename` the times are set once more after the rename (see WriteCopyBeside).
bool CopyRegularFileAt(int sourceDirFd, const char* sourceName, int dirFd, const char* name, int& error,
                       const CancelCheck& cancelled = CancelCheck(), CopyNotes* notes = nullptr,
                       bool timesAfterRename = false);
