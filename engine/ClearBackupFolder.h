// The clearing phase of a task: backup files whose source file is gone or excluded are
// deleted once they are old enough, then backup subfolders that hold no file and are gone
// from the source.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

class FolderTree;
class RunView;
class SourceListing;
struct RunCounters;

// Clears the backup folder at `backupPath` against `listing` (the source folder at
// `sourcePath` as the copy phase left it). A file is deleted when its modification time is
// strictly before `cutoff` (seconds since the epoch). Nothing below a source folder that could
// not be listed, and nothing inside the source folder itself, is touched. Returns true when
// the run was cancelled.
bool ClearBackupFolder(RunView& view, const wxString& sourcePath, const wxString& backupPath,
                       const SourceListing& listing, RunCounters& counters, std::int64_t cutoff);

// Deletes the file (or link) at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupFile(FolderTree& backup, const std::string& relative);
// Removes the empty folder at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupSubfolder(FolderTree& backup, const std::string& relative);
