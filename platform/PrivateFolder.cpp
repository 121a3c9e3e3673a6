/*
 * Picks a folder closed to other users: the session's runtime folder if it passes the type, owner
 * and mode checks, otherwise a per-user one below the temporary folder, created if needed and put
 * through the same checks.
 */
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// "" when `dir` is a real folder (no link) owned by us and closed to everyone else, else why not.
std::string WhyNotPrivate(const std::string& dir)
{
    struct stat st;
    // lstat sees the entry itself, so a link to a folder fails the next test.
    if (lstat(dir.c_str(), &st) != 0)
        return dir + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return dir + ": " + std::strerror(ENOTDIR);
    if (st.st_uid != geteuid())
        return dir + ": owned by another user";
    if ((st.st_mode & 077) != 0)
        return dir + ": open to other users";
    return std::string();
}

}  // namespace

std::string PrivateFolder(std::string& problem)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && WhyNotPrivate(runtime).empty())
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/brisvane-" + std::to_string(geteuid());
    // EEXIST is accepted because an earlier run may have made the folder; the check below decides.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = dir + ": " + std::strerror(errno);
        return std::string();
    }
    problem = WhyNotPrivate(dir);
    return problem.empty() ? dir : std::string();
}
