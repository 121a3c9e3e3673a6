/*
 * Joining is plain appending and splitting cuts at the last "/"; ParentOf and NameOf return views
 * into the caller's bytes, which must outlive them.
 */
#include "engine/PathText.h"

namespace engine {

std::string FolderPrefix(std::string folder)
{
    // Only one slash goes: "/a//" gives "/a/".
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string PathBelow(const std::string& folder, std::string_view relative)
{
    std::string path = FolderPrefix(folder);
    path.append(relative);
    return path;
}

std::string_view ParentOf(std::string_view relative)
{
    const size_t slash = relative.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
}

std::string_view NameOf(std::string_view relative)
{
    const size_t slash = relative.rfind('/');
    return slash == std::string_view::npos ? relative : relative.substr(slash + 1);
}

}  // namespace engine
