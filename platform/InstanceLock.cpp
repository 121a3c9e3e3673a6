#include "platform/InstanceLock.h"

#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t MaxRoleBytes = 64;

// A regular file, opened without following a link and without waiting on a FIFO; -1 with
// errno otherwise (EINVAL for anything that is not a regular file).
int OpenLockFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Makes the path usable as a lock file: a file of ours we may not open gets its permissions
// back (a live holder may have it open, so it stays), anything else in the way goes.
bool ClearTheWay(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISREG(st.st_mode) && st.st_uid == geteuid())
        return chmod(path.c_str(), 0600) == 0;
    if (S_ISDIR(st.st_mode))
        return rmdir(path.c_str()) == 0;
    return unlink(path.c_str()) == 0;
}

std::string ReadRole(int fd)
{
    char buffer[MaxRoleBytes] = {};
    const ssize_t got = pread(fd, buffer, sizeof buffer, 0);
    std::string role(buffer, got > 0 ? size_t(got) : 0);
    const size_t end = role.find('\n');
    return end == std::string::npos ? std::string() : role.substr(0, end);
}

void WriteRole(int fd, const std::string& role)
{
    const std::string line = role.substr(0, MaxRoleBytes - 1) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, line.data(), line.size(), 0) == ssize_t(line.size()))
        return;
    // Only the message of a second start is poorer for it.
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name, const std::string& role)
{
    const std::string folder = PrivateFolder(m_problem);
    if (!folder.empty())
        Take(folder + "/" + name + ".lock", role);
}

InstanceLock::InstanceLock(const std::string& folder, const std::string& name, const std::string& role)
{
    Take(folder + "/" + name + ".lock", role);
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

void InstanceLock::Take(const std::string& path, const std::string& role)
{
    m_fd = OpenLockFile(path);
    int error = errno;
    if (m_fd < 0 && error != ENOENT && error != EROFS && ClearTheWay(path)) {
        m_fd = OpenLockFile(path);
        error = errno;
    }
    if (m_fd < 0) {
        m_problem = path + ": " + (error == EINVAL ? "not a regular file" : std::strerror(error));
        return;
    }
    while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            m_state = State::HeldByAnother;
            m_holderRole = ReadRole(m_fd);
        } else {
            m_problem = path + ": " + std::strerror(errno);
        }
        close(m_fd);
        m_fd = -1;
        return;
    }
    WriteRole(m_fd, role);
    m_state = State::Taken;
}
