// The clearing phase of a task: backup files whose source file is gone or excluded are
// deleted once they are old enough, then backup subfolders that hold no file and are gone
// from the source.
#pragma once

#include <cstdint>
#include <string>

class ExclusionMasks;
class FolderTree;
class SourceListing;
struct RunCounters;

namespace engine {
class TaskScope;
}

// Clears the backup folder at `backupPath` against `listing` (the source folder at
// `sourcePath` as the copy phase left it; both paths as bytes). A file is deleted when it has
// no source file or its source file matches `masks`, and its modification time is strictly
// before `cutoff` (seconds since the epoch). Nothing below a source folder that could not be
// listed, and nothing inside the source folder itself, is touched. Returns true when the run
// was cancelled.
bool ClearBackupFolder(engine::TaskScope& scope, const std::string& sourcePath, const std::string& backupPath,
                       const SourceListing& listing, const ExclusionMasks& masks, RunCounters& counters,
                       std::int64_t cutoff);

// Deletes the file (or link) at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupFile(FolderTree& backup, const std::string& relative);
// Removes the empty folder at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupSubfolder(FolderTree& backup, const std::string& relative);
