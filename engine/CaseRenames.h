// On a backup drive that does not tell upper from lower case, a source file or folder renamed
// in case only keeps its backup copy: the copy is renamed to the source's new spelling instead
// of being copied again under a name the drive takes for the old one, and later cleared.
#pragma once

namespace engine {

struct TaskRun;

// Renames every entry below the run's backup folder whose path names a source file or folder
// (see FoldedSource: the run's `folded`, which must be set) spelled otherwise to that spelling,
// at all depths of the folders the source has. The guarded folder (the source folder inside its
// backup) is not entered, and the program's own files are left alone. Where the drive stamps a
// renamed file with the time of the rename, a renamed file gets its time back; where a renamed
// folder would lose what it holds, folders keep their spelling. Stops early once the run is
// cancelled. Returns how many entries were renamed.
int RenameToSourceCase(const TaskRun& run);

}  // namespace engine
