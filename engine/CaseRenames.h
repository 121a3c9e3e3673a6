// On a backup drive that does not tell upper from lower case, a source file or folder renamed
// in case only keeps its backup copy: the copy is renamed to the source's new spelling instead
// of being copied again under a name the drive takes for the old one, and later cleared.
#pragma once

#include <string>

struct FileId;

namespace engine {

class CancelToken;
class FoldedSource;

// Renames every entry below the backup folder at `backupPath` whose path names a source file
// or folder (see FoldedSource) spelled otherwise to that spelling, at all depths of the folders
// the source has. The guarded folder (`guard`, the source folder inside its backup) is not
// entered, and the program's own files are left alone. With `restoreTimes` a renamed file gets
// its time back (file systems that stamp a renamed file with the time of the rename); without
// `renameFolders` folders keep their spelling (where a renamed folder would lose what it holds).
// Returns how many entries were renamed.
int RenameToSourceCase(const std::string& backupPath, const FoldedSource& source, const FileId* guard,
                       bool restoreTimes, bool renameFolders, const CancelToken& cancel);

}  // namespace engine
