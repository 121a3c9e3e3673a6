// Listings of a backup folder for the clearing phase. Links are entries of their own and are
// never followed; the guarded source folder is neither listed nor entered; the program's own
// files (the orphan record and the versions folder at the root, temporary files) are not
// listed, and leftover temporary files of a killed run are removed on the way (unless asked not
// to write).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CancelToken;
class FolderTree;

// A file met by WalkBackupFiles: its folder ("" or "/a/b"), the position of that folder in
// the walk's list of folders (-1 for the backup folder itself) and its name.
using BackupFileVisitor = std::function<void(std::string_view folder, long folderIndex, std::string_view name)>;

// Visits every entry below the backup folder that is not a folder (files, links, anything
// else), at all depths, hidden ones included, in byte-wise order of their relative paths, and
// returns how many it visited. Folders that cannot be read contribute nothing. With
// `folders`, the same walk also appends the relative path of every folder below the backup
// folder, each before the folders inside it. Once `cancel` is set the walk stops early.
// Without `removeLeftovers` it writes nothing.
std::size_t WalkBackupFiles(FolderTree& backup, const BackupFileVisitor& visit, std::vector<std::string>* folders,
                            const CancelToken* cancel, bool removeLeftovers = true);

// Appends the relative path of every folder below `relativeFolder`, recursively, each one
// before the folders inside it. Returns the number found, or -1 when `relativeFolder` cannot
// be opened.
int CollectSubfolders(FolderTree& backup, const std::string& relativeFolder, std::vector<std::string>& folders);

}  // namespace engine
