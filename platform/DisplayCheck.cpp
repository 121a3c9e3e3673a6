/*
 * Finds out whether a display server answers by connecting to its Unix socket and closing the
 * connection at once, with nothing sent. Wayland is tried first, and DISPLAY is looked at only
 * when that fails. For X, LocalXDisplayNumber separates local displays, whose socket is tried,
 * from values judged by their text alone.
 */
#include "platform/DisplayCheck.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Connects to the Unix socket at `path` (a leading '\0' names the abstract namespace).
bool SocketAccepts(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strict bound leaves at least one zero byte of the cleared structure behind the path.
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // An abstract name is exactly as long as this length says, so passing the size of the whole
    // structure would make the trailing zeros part of the name.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size());
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return connected;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool WaylandReachable()
{
    const std::string name = Variable("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    if (name[0] == '/')
        return SocketAccepts(name);
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    return !runtime.empty() && SocketAccepts(runtime + "/" + name);
}

bool XReachable()
{
    const std::string display = Variable("DISPLAY");
    if (display.empty())
        return false;
    const std::string::size_type colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const int number = LocalXDisplayNumber(display);
    if (number < 0)
        return colon > 0;  // a remote host: left to the toolkit
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    return SocketAccepts(socket) || SocketAccepts(std::string(1, '\0') + socket);
}

}  // namespace

int LocalXDisplayNumber(const std::string& display)
{
    const std::string::size_type colon = display.rfind(':');
    if (colon == std::string::npos)
        return -1;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return -1;
    const char* digits = display.c_str() + colon + 1;
    // strtol by itself would also accept leading blanks and a sign.
    if (*digits < '0' || *digits > '9')
        return -1;
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    // ":1.0" stops at the dot and gives 1, while ":1x" gives -1. A number too large for long comes
    // back as LONG_MAX and fails the bound, so the cast below keeps the value.
    if ((*end != '\0' && *end != '.') || number > 65535)
        return -1;
    return int(number);
}

bool DisplayReachable()
{
    return WaylandReachable() || XReachable();
}
