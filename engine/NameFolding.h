// Names on a backup drive that does not tell upper from lower case (FAT, exFAT): the folding
// that maps names which the drive treats as one, and the source's paths under it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class PathList;
class SourceListing;

// The form shared by every spelling of `path` that differs only in case. Names that are not
// valid UTF-8 fold their ASCII letters only.
std::string FoldCase(std::string_view path);

// The source's files (listed or present but not copied) and the folders that hold them, found
// by the folded form of a path: each folded path maps to the source path first in byte order.
class FoldedSource {
public:
    explicit FoldedSource(const SourceListing& listing);

    // The source path that `relative` ("/a/b") names on the drive; null when there is none.
    const std::string* SourceOf(std::string_view relative) const;
    bool Contains(std::string_view relative) const { return SourceOf(relative) != nullptr; }

private:
    void Add(std::string_view relative);

    std::unordered_map<std::string, std::string> m_first;
};

// Why a source file is not copied to a drive that folds case: it, or a folder above it, has
// the same name there as `first`, the entry first in byte order, which is copied instead.
struct SameName {
    std::string first;         // empty: the file is copied
    bool folderAbove = false;  // a folder above the file is named like the file `first`
};

// For each file of `files` (byte-wise order): of two files, or of a file and a folder, whose
// names differ only in case, the first in byte order is copied and each other one is not;
// folders named alike share one backup folder and are no reason not to copy.
std::vector<SameName> SameNameTwins(const PathList& files);

}  // namespace engine
