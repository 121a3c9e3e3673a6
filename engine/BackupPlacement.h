// Where a backup folder sits relative to its source: one that contains the source folder (a
// parent of it, "/") or is the home folder holds more than the backup, and clearing it would
// delete files that were never backup copies.
#pragma once

#include <string>

namespace engine {

// True when the folder at `backupPath` is `homeFolder`, or the source folder at `sourcePath`
// lies inside it (links resolved: the folders are compared by identity).
bool HoldsMoreThanBackup(const std::string& backupPath, const std::string& sourcePath, const std::string& homeFolder);

}  // namespace engine
