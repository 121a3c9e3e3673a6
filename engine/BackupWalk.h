// Listings of a backup folder for the clearing phase. Links are entries of their own and are
// never followed; the guarded source folder is neither listed nor entered.
#pragma once

#include <string>
#include <vector>

class FolderTree;
class PathList;

namespace engine {
class CancelToken;
}

// Every entry below the backup folder that is not a folder (files, links, anything else),
// at all depths, hidden ones included, as relative paths in byte-wise order. Folders that
// cannot be read contribute nothing. With `folders`, the same walk also appends the relative
// path of every folder below the backup folder. Once `cancel` is set the walk stops early.
size_t ListBackupFiles(FolderTree& backup, PathList& files, std::vector<std::string>* folders = nullptr,
                       const engine::CancelToken* cancel = nullptr);

// Appends the relative path of every folder below `relativeFolder`, recursively, each one
// before the folders inside it. Returns the number found, or -1 when `relativeFolder` cannot
// be opened.
int CollectSubfolders(FolderTree& backup, const std::string& relativeFolder, std::vector<std::string>& folders);
