#include "settings/FileReplacement.h"

#include "platform/TemporaryFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || size_t(n) >= target.size())
            return current;
        target.resize(size_t(n));
        current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
    }
    return current;
}

ReplaceResult ReplaceFileContent(const std::string& path, const std::string& content)
{
    const std::string target = FollowLinks(path);
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return {false, errno};
    // A save killed before its rename leaves its temporary file behind. Only our own exact
    // names that no save is still writing (it holds a lock) go; the user's files beside the
    // settings, whatever their names, stay.
    RemoveLeftoversIn(folder);
    int error = 0;
    const bool ok = ReplaceFileAt(folder, NameOf(target).c_str(), content, error);
    close(folder);
    if (!ok)
        return {false, error ? error : EIO};
    return {};
}
