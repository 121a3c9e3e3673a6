// The clearing phase of a task: backup files whose source file is gone or excluded are
// deleted once they have been so for long enough, then backup subfolders that hold no file
// and are gone from the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class ExclusionAnswers;
class ExclusionMasks;
class FoldedSource;
class FolderTree;
struct RunCounters;
class SourceListing;
class TaskScope;

// When a backup file without its source file may go. Its age counts from the run that first
// found it so (see OrphanRecord).
struct ClearingClock {
    std::int64_t now = 0;  // the task's start: recorded for files found orphaned in this run
    // Files first found orphaned at or before this time go; none: nothing is old enough yet.
    std::optional<std::int64_t> cutoff;
};

// Clears the backup folder at `backupPath` against `listing` (the source folder at
// `sourcePath` as the copy phase left it; both paths as bytes). A file is an orphan when its
// source file is not present or matches `masks` (empty when the task's exclusion is off);
// it is deleted once `clock` says so. `answers` are the copy phase's outcomes of the same
// masks for the listing's entries (entries without one are tested here). Nothing below a source folder that could not be
// listed, nothing inside the source folder itself, and neither the orphan record nor a
// temporary file is touched (leftover temporary files of a killed run are removed). With
// `folded` (the backup drive does not tell upper from lower case), nothing is cleared that a
// present source file or folder names on the drive. Returns true when the run was cancelled.
bool ClearBackupFolder(TaskScope& scope, const std::string& sourcePath, const std::string& backupPath,
                       const SourceListing& listing, const ExclusionMasks& masks,
                       const ExclusionAnswers& answers, RunCounters& counters, const ClearingClock& clock,
                       const FoldedSource* folded = nullptr);

// Deletes the file (or link) at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupFile(FolderTree& backup, const std::string& relative);
// Removes the empty folder at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupSubfolder(FolderTree& backup, const std::string& relative);

}  // namespace engine
