// Paths inside the engine are raw bytes (UTF-8 by convention): joining and splitting them.
// Their conversion to text is base/PathBytes.h.
#pragma once

#include "base/PathBytes.h"

#include <string>
#include <string_view>

namespace engine {

// `folder` without one trailing "/": the part that a relative path ("/a/b.txt") is appended
// to. "/" gives "", so the root works like any other folder.
std::string FolderPrefix(std::string folder);

// The path of `relative` (beginning with "/") below `folder`.
std::string PathBelow(const std::string& folder, std::string_view relative);

// "/a/b.txt" -> "/a" and "b.txt"; "/b.txt" -> "" and "b.txt".
std::string_view ParentOf(std::string_view relative);
std::string_view NameOf(std::string_view relative);

}  // namespace engine
