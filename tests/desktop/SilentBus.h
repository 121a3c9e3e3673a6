// A "session bus" socket that takes connections and never answers: a client's connect
// succeeds (the kernel queues it), and its authentication waits for a reply that never comes.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

class SilentBus {
public:
    explicit SilentBus(const std::string& path) : m_path(path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                          listen(m_fd, 16) != 0)) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~SilentBus()
    {
        if (m_fd >= 0) {
            close(m_fd);
            unlink(m_path.c_str());
        }
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    bool Listening() const { return m_fd >= 0; }
    std::string Address() const { return "unix:path=" + m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};
