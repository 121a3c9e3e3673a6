// Listings of a backup folder for the clearing phase. Links are entries of their own and are
// never followed; the guarded source folder is neither listed nor entered.
#pragma once

#include <string>
#include <vector>

class BackupTree;
class PathList;

// Every entry below the backup folder that is not a folder (files, links, anything else),
// at all depths, hidden ones included, as relative paths in byte-wise order. Folders that
// cannot be read contribute nothing.
size_t ListBackupFiles(BackupTree& backup, PathList& files);

// Appends the relative path of every folder below `relativeFolder`, recursively, each one
// before the folders inside it. Returns the number found, or -1 when `relativeFolder` cannot
// be opened.
int CollectSubfolders(BackupTree& backup, const std::string& relativeFolder, std::vector<std::string>& folders);

// True when `relativeFolder` directly holds an entry that is not a folder and whose name does
// not begin with "." (hidden entries are not seen). False when it cannot be read.
bool HoldsVisibleFile(BackupTree& backup, const std::string& relativeFolder);
