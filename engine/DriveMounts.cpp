/*
 * Decides whether a folder depends on a drive that is not mounted. The path is cut into names and
 * compared with each mount root, and the folders at the root's allowed levels are tested as mount
 * points by device and file identity, then by the mount table. The path as written is judged
 * first, and its resolved form only when that finds nothing missing. Nothing is cached, so each
 * call sees the mounts of that moment.
 */
#include "engine/DriveMounts.h"

#include "platform/FileOps.h"
#include "platform/MountTable.h"

#include <cstdlib>
#include <sstream>

#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

// "/a//b/" -> {"a", "b"}
std::vector<std::string> PartsOf(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/')) {
        if (!part.empty() && part != ".")
            parts.push_back(part);
    }
    return parts;
}

std::string JoinParts(const std::vector<std::string>& parts, size_t count)
{
    std::string path;
    for (size_t i = 0; i < count; ++i)
        path.append("/").append(parts[i]);
    return path.empty() ? std::string("/") : path;
}

// Strict: a path equal to the prefix fails, so "/mnt" itself does not count as below the root
// "/mnt". Comparing whole names keeps "/mntx" out too.
bool StartsWithParts(const std::vector<std::string>& path, const std::vector<std::string>& prefix)
{
    if (path.size() <= prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (path[i] != prefix[i])
            return false;
    }
    return true;
}

// The canonical form of `path`: its deepest existing ancestor with links resolved, and the
// rest as written. Empty when nothing of it resolves.
std::string ResolvedPath(const std::string& path)
{
    const std::vector<std::string> parts = PartsOf(path);
    // Tries the whole path first, then drops one name at a time down to "/". If only /media
    // exists, "/media/usb/x" resolves at keep = 1 and gets "/usb/x" appended.
    for (size_t keep = parts.size() + 1; keep-- > 0;) {
        char* real = realpath(JoinParts(parts, keep).c_str(), nullptr);
        if (!real)
            continue;
        std::string resolved = real;
        free(real);
        // Cleared so that the appended names do not start with "//".
        if (resolved == "/")
            resolved.clear();
        for (size_t i = keep; i < parts.size(); ++i)
            resolved.append("/").append(parts[i]);
        return resolved.empty() ? std::string("/") : resolved;
    }
    return std::string();
}

bool MountTableNames(const std::string& folder)
{
    for (const MountEntry& mount : ReadMountTable()) {
        if (mount.mountPoint == folder)
            return true;
    }
    return false;
}

// The deepest mount-point folder on `path` that a root allows, when none of the allowed ones
// on `path` is mounted; empty when `path` is below no root or one of them is mounted.
std::string UnmountedBelowRoots(const std::string& path, const std::vector<MountRoot>& roots)
{
    const std::vector<std::string> parts = PartsOf(path);
    for (const MountRoot& root : roots) {
        const std::vector<std::string> rootParts = PartsOf(root.path);
        if (!StartsWithParts(parts, rootParts))
            continue;
        std::string deepest;
        for (const int level : root.levels) {
            const size_t count = rootParts.size() + size_t(level);
            if (level < 1 || count > parts.size())
                continue;
            const std::string candidate = JoinParts(parts, count);
            // One mounted candidate is enough: with levels 1 and 2, a drive at /media/usb settles
            // /media/usb/docs, although docs is no mount point.
            if (IsMountPoint(candidate))
                return std::string();
            if (candidate.size() > deepest.size())
                deepest = candidate;
        }
        if (!deepest.empty())
            return deepest;
    }
    return std::string();
}

}  // namespace

std::vector<MountRoot> DefaultMountRoots()
{
    return {{"/mnt", {1}}, {"/media", {1, 2}}, {"/run/media", {2}}};
}

std::string UserHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // A return of 0 with `found` still null means the user has no entry. The strings lie in
    // `buffer`, so the result must be copied out before returning.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

bool IsMountPoint(const std::string& folder)
{
    FileStatus status, parent;
    int error = 0;
    if (!ReadStatus(folder.c_str(), status, error) || status.kind != EntryKind::Folder)
        return false;
    const std::string up = folder == "/" ? folder : folder + "/..";
    if (!ReadStatus(up.c_str(), parent, error))
        return false;
    // The parent of "/" is "/" itself, so equal ids mark the top of the file system.
    if (status.id.device != parent.id.device || status.id == parent.id)
        return true;
    // The table is compared by exact text, so links must be resolved first.
    const std::string resolved = ResolvedPath(folder);
    return !resolved.empty() && MountTableNames(resolved);
}

std::string UnmountedDriveOf(const std::string& folder, const std::vector<MountRoot>& roots)
{
    if (folder.empty() || roots.empty())
        return std::string();
    std::string missing = UnmountedBelowRoots(folder, roots);
    if (missing.empty()) {
        const std::string resolved = ResolvedPath(folder);
        // Catches a link from elsewhere, such as a folder in the home folder that leads to
        // /media/usb.
        if (!resolved.empty() && resolved != folder)
            missing = UnmountedBelowRoots(resolved, roots);
    }
    return missing;
}

}  // namespace engine
