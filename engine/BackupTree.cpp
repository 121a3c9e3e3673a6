/*
 * Keeps a chain of open folder descriptors and moves it from one requested path to the next. A
 * request first closes the levels that are not on the new path, then opens the remaining names one
 * by one below the deepest level left. The level stack and the open path change together, so each
 * level's end marks its own prefix of that path.
 */
#include "engine/BackupTree.h"

#include <cerrno>

#include <fcntl.h>

BackupTree::BackupTree(const std::string& rootPath, const FileId* guard) : m_rootPath(rootPath)
{
    if (guard) {
        m_hasGuard = true;
        m_guard = *guard;
    }
    if (rootPath.empty())
        return;
    const int fd = OpenFolderAt(AT_FDCWD, rootPath.c_str(), true);
    FileStatus status;
    // A root that is itself the guarded folder leaves the stack empty, as one that cannot be
    // opened does; Folder then fails with ENOENT.
    if (fd < 0 || !ReadStatusOf(fd, status) || IsGuarded(status.id)) {
        CloseFd(fd);
        return;
    }
    m_levels.push_back({0, fd});
}

BackupTree::~BackupTree()
{
    PopTo(0);
}

void BackupTree::PopTo(size_t levels)
{
    while (m_levels.size() > levels) {
        CloseFd(m_levels.back().fd);
        m_levels.pop_back();
    }
    m_openPath.resize(m_levels.empty() ? 0 : m_levels.back().end);
}

int BackupTree::Folder(std::string_view relative, bool create)
{
    if (m_levels.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Keep the open folders that are ancestors of (or equal to) the folder asked for.
    size_t keep = 1;
    while (keep < m_levels.size()) {
        const size_t end = m_levels[keep].end;
        // The character after the prefix counts too: with "/a/b" open and "/a/bc" asked for, the
        // first four characters match but 'c' follows, so only "/a" stays open.
        const bool ancestor = relative.size() >= end && relative.compare(0, end, m_openPath, 0, end) == 0 &&
                              (relative.size() == end || relative[end] == '/');
        if (!ancestor)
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
        const int fd = OpenChild(m_levels.back().fd, name, create);
        if (fd < 0)
            return -1;
        m_openPath.append("/").append(name);
        m_levels.push_back({end, fd});
    }
    return m_levels.back().fd;
}

int BackupTree::OpenChild(int parentFd, const std::string& name, bool create)
{
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return -1;
    }
    int fd = OpenFolderAt(parentFd, name.c_str(), false);
    if (fd < 0 && errno == ENOENT && create) {
        // EEXIST means the entry appeared after the first try; the second open decides whether it
        // is a real folder.
        if (!MakeFolderAt(parentFd, name.c_str()) && errno != EEXIST)
            return -1;
        fd = OpenFolderAt(parentFd, name.c_str(), false);
    }
    if (fd < 0)
        return -1;
    FileStatus status;
    if (!ReadStatusOf(fd, status) || IsGuarded(status.id)) {
        CloseFd(fd);
        // Set after CloseFd, which may change errno itself.
        errno = EACCES;
        return -1;
    }
    return fd;
}
