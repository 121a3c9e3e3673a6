// The clearing phase of a task: backup files whose source file is gone or excluded are
// deleted once they have been so for long enough, then backup subfolders that hold no file
// and are gone from the source.
#pragma once

#include "engine/Outcome.h"

#include <string>

namespace engine {

class FolderTree;
struct TaskRun;

// Clears the run's backup folder against its listing (the source folder as the copy phase left
// it). A file is an orphan when its source file is not present or matches the run's masks (no
// mask counts when the task's exclusion is off); it is deleted once the run's clock says so.
// The run's `answers` are the copy phase's outcomes of the same masks for the listing's entries
// (entries without one are tested here). Nothing below a source folder that could not be
// listed, nothing inside the source folder itself, and neither the orphan record nor a
// temporary file is touched (leftover temporary files of a killed run are removed). With the
// run's `folded` (the backup drive does not tell upper from lower case), nothing is cleared
// that a present source file or folder names on the drive. Deletions and errors count in the
// run's result.
Outcome ClearBackupFolder(TaskRun& run);

// Deletes the file (or link) at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupFile(FolderTree& backup, const std::string& relative);
// Removes the empty folder at `relative` below the backup folder, adding the owner's write
// permission to it first.
bool RemoveBackupSubfolder(FolderTree& backup, const std::string& relative);

}  // namespace engine
