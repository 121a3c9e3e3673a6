#include "engine/SkippedFolders.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

std::string Resolved(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string resolved = real;
    free(real);
    return resolved;
}

// `path` is `folder` or lies below it (both resolved).
bool IsWithin(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (folder == "/")
        return true;
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

SkippedFolders::SkippedFolders(const std::vector<std::string>& folders, const std::string& sourcePath)
    : m_source(Resolved(sourcePath))
{
    for (const std::string& folder : folders) {
        FileStatus status;
        int error = 0;
        if (folder.empty() || !ReadStatus(folder.c_str(), status, error) || status.kind != EntryKind::Folder)
            continue;
        m_ids.push_back(status.id);
        m_resolved.push_back(Resolved(folder));
    }
}

bool SkippedFolders::IsSkipped(const FileId& id) const
{
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

bool SkippedFolders::LeadsInto(int dirFd, const std::string& name) const
{
    if (m_ids.empty())
        return false;
    // The folder is known by its descriptor: the path of the link need not fit PATH_MAX.
    const std::string target = Resolved("/proc/self/fd/" + std::to_string(dirFd) + "/" + name);
    if (target.empty())
        return false;
    // A backup folder that contains the source: links within the source are the source's own.
    return std::any_of(m_resolved.begin(), m_resolved.end(), [&](const std::string& folder) {
        return IsWithin(target, folder) && !(IsWithin(m_source, folder) && IsWithin(target, m_source));
    });
}

}  // namespace engine
