#include "app/ShowChannel.h"

#include <glib-unix.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char Request[] = "show";

// True when `dir` is a real folder (no link) owned by us and closed to everyone else.
bool IsPrivateFolder(const std::string& dir)
{
    struct stat st;
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string PrivateFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && IsPrivateFolder(runtime))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/brisvane-" + std::to_string(geteuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return IsPrivateFolder(dir) ? dir : std::string();
}

bool FillAddress(const wxString& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const wxScopedCharBuffer utf8 = path.utf8_str();
    if (path.empty() || utf8.length() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, utf8.data(), utf8.length());
    return true;
}

}  // namespace

wxString ShowChannel::SocketPath(const wxString& login)
{
    const std::string dir = PrivateFolder();
    if (dir.empty())
        return wxString();
    return wxString::FromUTF8(dir) + "/Brisvane-" + login + ".show";
}

ShowChannel::ShowChannel(const wxString& login, std::function<void()> onShow)
    : m_path(SocketPath(login)), m_onShow(std::move(onShow))
{
    sockaddr_un address;
    if (!FillAddress(m_path, address))
        return;
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return;
    unlink(address.sun_path);  // a socket left by an instance that was killed
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_fd, 4) != 0) {
        close(m_fd);
        m_fd = -1;
        return;
    }
    chmod(address.sun_path, 0600);
    m_source = g_unix_fd_add(m_fd, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(&ShowChannel::OnReadable), this);
}

ShowChannel::~ShowChannel()
{
    if (m_source)
        g_source_remove(m_source);
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.utf8_str());
    }
}

int ShowChannel::OnReadable(int, unsigned, void* self)
{
    static_cast<ShowChannel*>(self)->AcceptOne();
    return G_SOURCE_CONTINUE;
}

void ShowChannel::AcceptOne()
{
    const int peer = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    bool accepted = getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
                    credentials.uid == geteuid();
    if (accepted) {
        // The sender writes its request at once; do not let a silent peer hold the window up.
        timeval limit{1, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[sizeof Request] = {};
        ssize_t got = 0;
        while (got < ssize_t(sizeof Request - 1)) {
            const ssize_t n = read(peer, buffer + got, sizeof Request - 1 - size_t(got));
            if (n <= 0)
                break;
            got += n;
        }
        accepted = got == ssize_t(sizeof Request - 1) && std::memcmp(buffer, Request, sizeof Request - 1) == 0;
    }
    close(peer);
    if (accepted && m_onShow)
        m_onShow();
}

bool ShowChannel::SendShow(const wxString& login)
{
    sockaddr_un address;
    if (!FillAddress(SocketPath(login), address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      write(fd, Request, sizeof Request - 1) == ssize_t(sizeof Request - 1);
    close(fd);
    return sent;
}
