// Paths inside the engine are raw bytes (UTF-8 by convention); the window and the masks work
// with wxString. These conversions never depend on the C library locale, and a name that is
// not valid UTF-8 still converts both ways without loss.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace engine {

std::string PathToBytes(const wxString& path);
wxString PathFromBytes(std::string_view path);

// `folder` without one trailing "/": the part that a relative path ("/a/b.txt") is appended
// to. "/" gives "", so the root works like any other folder.
std::string FolderPrefix(std::string folder);

// The path of `relative` (beginning with "/") below `folder`.
std::string PathBelow(const std::string& folder, std::string_view relative);

// "/a/b.txt" -> "/a" and "b.txt"; "/b.txt" -> "" and "b.txt".
std::string_view ParentOf(std::string_view relative);
std::string_view NameOf(std::string_view relative);

}  // namespace engine
