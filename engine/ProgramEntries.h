// The entries a backup folder holds for the program itself: the orphan record and the folder of
// kept versions at its root, and temporary files anywhere. A run never copies over them, lists
// them as backup files or renames them.
#pragma once

#include <string_view>

namespace engine {

// `folder`: the entry's folder below the backup folder ("" at its root).
bool IsProgramEntry(std::string_view folder, std::string_view name);

}  // namespace engine
