/*
 * Keeps a stack of open folders, root first, together with the path of the deepest one. A request
 * closes the levels that are not on the way to the new path, then opens the missing names one by
 * one below what is left. Each level records its path length, so the stack and the path must grow
 * and shrink together.
 */
#include "engine/FolderTree.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>

namespace engine {

FolderTree::FolderTree(const std::string& rootPath, const FileId* guard, Links links)
    : m_rootPath(rootPath), m_followLinks(links == Links::Follow)
{
    if (guard) {
        m_hasGuard = true;
        m_guard = *guard;
    }
    if (rootPath.empty())
        return;
    const int fd = OpenFolderAt(AT_FDCWD, rootPath.c_str(), true);
    FileStatus status;
    // A root that can't be opened or read, or is the guarded folder, leaves no level, and each
    // later Folder call fails with ENOENT.
    if (fd < 0 || !ReadStatusOf(fd, status) || IsGuarded(status.id)) {
        CloseFd(fd);
        return;
    }
    m_levels.push_back({0, fd});
}

FolderTree::~FolderTree()
{
    PopTo(0);
}

void FolderTree::PopTo(size_t levels)
{
    while (m_levels.size() > levels) {
        CloseFd(m_levels.back().fd);
        m_levels.pop_back();
    }
    m_openPath.resize(m_levels.empty() ? 0 : m_levels.back().end);
}

int FolderTree::Folder(std::string_view relative, bool create, bool* opened)
{
    m_refusedGuarded = false;
    if (opened)
        *opened = false;
    if (m_levels.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Keep the open folders that are ancestors of (or equal to) the folder asked for.
    const size_t limit = std::min(relative.size(), m_openPath.size());
    const size_t common = size_t(std::mismatch(relative.begin(), relative.begin() + limit, m_openPath.begin()).first -
                                 relative.begin());
    size_t keep = 1;
    while (keep < m_levels.size()) {
        const size_t end = m_levels[keep].end;
        // A shared prefix must end at a name's end. With "/a/b" open and "/a/bc/d" asked for, 4
        // characters agree, but "c" follows, so "b" is closed and "/a" stays.
        if (end > common || (end < relative.size() && relative[end] != '/'))
            break;
        ++keep;
    }
    PopTo(keep);
    while (m_openPath.size() < relative.size()) {
        const size_t start = m_openPath.size() + 1;  // past the "/"
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        const std::string name(relative.substr(start, end - start));
        // On failure the levels opened so far stay, matching m_openPath, for the next call to use.
        const int fd = OpenChild(m_levels.back().fd, name, create);
        if (fd < 0)
            return -1;
        m_openPath.append("/").append(name);
        m_levels.push_back({end, fd});
        if (opened)
            *opened = true;
    }
    return m_levels.back().fd;
}

int FolderTree::OpenChild(int parentFd, const std::string& name, bool create)
{
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return -1;
    }
    int fd = OpenFolderAt(parentFd, name.c_str(), m_followLinks);
    if (fd < 0 && errno == ENOENT && create) {
        // EEXIST means something else made the name in the meantime; opening it again decides
        // whether it will do.
        if (!MakeFolderAt(parentFd, name.c_str()) && errno != EEXIST)
            return -1;
        fd = OpenFolderAt(parentFd, name.c_str(), m_followLinks);
    }
    if (fd < 0)
        return -1;
    if (!m_hasGuard)
        return fd;
    FileStatus status;
    const bool read = ReadStatusOf(fd, status);
    if (!read || IsGuarded(status.id)) {
        // An unreadable status is refused too, but isn't reported as the guarded folder.
        m_refusedGuarded = read;
        CloseFd(fd);
        // Set after the close, which may change errno.
        errno = EACCES;
        return -1;
    }
    return fd;
}

}  // namespace engine
