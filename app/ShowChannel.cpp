/*
 * Carries a show request, with its activation token, from a second start to the running window
 * over a Unix socket in the user's private folder. The constructor listens and hangs a GLib source
 * on the socket; each waiting connection brings the main loop to AcceptOne, which reads one
 * request and hands its token to the callback. SendShow is the other end and builds its path with
 * the same SocketPath, so both sides must pass the same login. Each end checks that the other runs
 * under its own user id.
 */
#include "app/ShowChannel.h"

#include "app/ShowRequest.h"
#include "base/PathBytes.h"
#include "platform/PrivateFolder.h"

#include <glib-unix.h>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// False for an empty path or one that leaves no room for the closing zero byte: with Linux's
// 108-byte sun_path, 107 bytes fit and 108 are refused. The memset supplies that zero.
bool FillAddress(const wxString& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string bytes = PathToBytes(path);
    if (bytes.empty() || bytes.length() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.data(), bytes.length());
    return true;
}

// Sends `request` to the socket at `path`; "" when it went, else why not.
std::string Send(const wxString& path, const std::string& request)
{
    const std::string where = PathToBytes(path) + ": ";
    sockaddr_un address;
    if (!FillAddress(path, address))
        return where + std::strerror(ENAMETOOLONG);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return where + std::strerror(errno);
    std::string why;
    ucred peer{};
    socklen_t length = sizeof peer;
    // The order matters: nothing is written until the listener's user id has matched.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        why = where + std::strerror(errno);
    else if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid())
        why = where + "answered by a process of another user";  // a request goes to our own instance only
    else if (write(fd, request.data(), request.size()) != ssize_t(request.size()))
        why = where + std::strerror(errno);
    close(fd);
    return why;
}

}  // namespace

wxString ShowChannel::SocketPath(const wxString& login)
{
    std::string problem;
    const std::string dir = PrivateFolder(problem);
    if (dir.empty())
        return wxString();
    return PathFromBytes(dir) + "/Brisvane-" + login + ".show";
}

// Any failure here leaves the object without a listening socket, and the program runs on without a
// channel.
ShowChannel::ShowChannel(const wxString& login, std::function<void(const std::string& token)> onShow)
    : m_path(SocketPath(login)), m_onShow(std::move(onShow))
{
    sockaddr_un address;
    if (!FillAddress(m_path, address))
        return;
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return;
    // bind refuses a path that exists, even when nobody listens on it.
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
    // Removed first, so that GLib cannot call back into a destroyed object or poll a closed
    // descriptor.
    if (m_source)
        g_source_remove(m_source);
    if (m_fd >= 0) {
        close(m_fd);
        unlink(PathToBytes(m_path).c_str());
    }
}

int ShowChannel::OnReadable(int, unsigned, void* self)
{
    static_cast<ShowChannel*>(self)->AcceptOne();
    return G_SOURCE_CONTINUE;
}

void ShowChannel::AcceptOne()
{
    // The listening socket is non-blocking, so a connection that has vanished meanwhile cannot
    // stall the GUI thread. The accepted one blocks, within the limit set below.
    const int peer = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    std::optional<std::string> token;
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == geteuid()) {
        // The sender writes its request at once and hangs up; do not let a silent peer hold
        // the window up. One byte more than the longest request shows one too long.
        timeval limit{1, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[kLongestShowRequest + 1];
        size_t got = 0;
        // A stream may deliver the request in pieces; reading ends at hang-up, timeout, error or a
        // full buffer.
        while (got < sizeof buffer) {
            const ssize_t n = read(peer, buffer + got, sizeof buffer - got);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        token = TokenOfShowRequest(std::string(buffer, got));
    }
    close(peer);
    // An empty token still calls back; only a missing one does not.
    if (token && m_onShow)
        m_onShow(*token);
}

// True means the request was written, not that the window has come up: no answer is awaited.
bool ShowChannel::SendShow(const wxString& login, const std::string& token, std::string* problem)
{
    std::string folderProblem;
    const std::string folder = PrivateFolder(folderProblem);
    std::string why = folderProblem;
    if (!folder.empty())
        why = Send(SocketPath(login), ShowRequestText(token));
    if (problem)
        *problem = why;
    return why.empty();
}
