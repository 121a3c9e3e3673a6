// The hidden temporary files a run writes beside their destination (see TemporaryName):
// recognising them, marking one as being written, removing those a killed run left behind,
// and replacing a small file in one step.
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// True for exactly the names TemporaryName makes.
bool IsTemporaryName(std::string_view name);

// Creates a new temporary file in `dirFd` with `mode`, open for writing and marked as being
// written (see HoldWhileWriting); its name goes to `name`. -1 with errno in `error` on failure.
int CreateTemporaryAt(int dirFd, mode_t mode, std::string& name, int& error);

// Closes the temporary file `fd` named `temporary` and, when `ok` (its content is complete),
// renames it over `name`; on any failure it is removed and `error` holds errno. Returns
// whether `name` now holds the new content.
bool FinishTemporaryAt(int dirFd, int fd, const std::string& temporary, const char* name, bool ok, int& error);

// Marks the open temporary file `fd` as being written for as long as it stays open (an
// exclusive lock), so that no run removes it as a leftover meanwhile.
void HoldWhileWriting(int fd);

// Removes the temporary file `name` of `dirFd` when it is a regular file that nobody is
// writing (a run that was killed left it). True when it was removed.
bool RemoveLeftoverAt(int dirFd, const char* name);

// Removes every leftover temporary file directly in `dirFd`; returns how many.
int RemoveLeftoversIn(int dirFd);

// Replaces `name` in `dirFd` with `content` in one rename, after the content is on the disk:
// a crash leaves either the old file or the new one. Without `durable` the rename does not
// wait for the disk (a crash may then leave the file empty), for content that may be lost.
// False with errno in `error` on failure (the old file then stays as it was, no temporary
// file left).
bool WriteFileAtomically(int dirFd, const char* name, const std::string& content, int& error, bool durable = true);

// Like WriteFileAtomically, durable, for a file a person keeps: the new file keeps the
// permissions of the one it replaces (a new one gets 0666 less the umask), and the folder is
// synced so that the rename itself is on the disk. `name` must not be a symbolic link's own
// name to keep the link: pass the file it leads to.
bool ReplaceFileAt(int dirFd, const char* name, const std::string& content, int& error);
