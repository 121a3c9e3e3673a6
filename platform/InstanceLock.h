// One running Brisvane per user: an exclusive flock on a file in the user's private folder.
// The kernel lets the lock go when its holder ends, however it ends (kill -9, a crash), so a
// dead instance never blocks a start; what the file holds does not matter for the lock. The
// holder writes its role into the file, so that a second start can say what it found.
#pragma once

#include <string>

class InstanceLock {
public:
    enum class State {
        Taken,          // this process is the one running instance
        HeldByAnother,  // a live process holds it; its role is in HolderRole()
        Unavailable,    // no lock could be taken (Problem() says why): start all the same
    };

    // Takes the lock `name` (one per login) in the private folder, saying `role` to later
    // starts. A lock file in the way (a folder, a FIFO, a link, a file we may not open) is
    // removed or mended once.
    InstanceLock(const std::string& name, const std::string& role);
    // In `folder` instead of the private folder.
    InstanceLock(const std::string& folder, const std::string& name, const std::string& role);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State GetState() const { return m_state; }
    const std::string& HolderRole() const { return m_holderRole; }
    const std::string& Problem() const { return m_problem; }

private:
    void Take(const std::string& path, const std::string& role);

    int m_fd = -1;
    State m_state = State::Unavailable;
    std::string m_holderRole;
    std::string m_problem;
};
