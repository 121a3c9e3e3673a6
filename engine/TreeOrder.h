// The order in which a folder's entries are visited so that a depth-first walk yields full
// paths in byte-wise order: a subfolder sorts as its name followed by "/", since every path
// below it continues that way ("a.b" comes before "a/x", "a/x" before "ab").
#pragma once

#include "platform/FileOps.h"

#include <vector>

namespace engine {

bool ComesBefore(const FolderEntry& a, const FolderEntry& b);
void SortForWalk(std::vector<FolderEntry>& entries);

}  // namespace engine
