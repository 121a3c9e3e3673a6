// The real program started as its own process in a working folder of the test's choosing,
// with stdout and stderr kept in files. A process still running when the object ends is
// killed and reaped (a child that is not reaped would still hold the single-instance lock).
#pragma once

#include "TestSupport.h"

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

class ProgramRun {
public:
    // `environment` holds NAME=value entries set for the program on top of the test's own,
    // and NAME entries (no "=") removed from it. `program`: the program file to start.
    ProgramRun(const wxString& workingDir, const std::vector<std::string>& arguments = {},
               const std::vector<std::string>& environment = {}, const std::string& program = BRISVANE_BINARY);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The process the caller knows; it passes signals on to the program's working process.
    pid_t Pid() const { return m_pid; }
    // The process that does the program's work (the started process's child), or -1.
    pid_t WorkerPid() const;
    bool IsRunning();
    // Waits for the end of the process; false when it still runs after `limit`.
    bool WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(60));
    // The exit status (0..255); -1 while running or when ended by a signal.
    int ExitStatus() const { return m_status; }
    bool KilledBySignal() const { return m_signalled; }
    void Signal(int signal) const;

    std::string Stdout() const;
    std::string Stderr() const;

private:
    ScratchDir m_logs;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = -1;
    bool m_signalled = false;
};

// Nothing of process `pid` runs any more: it is gone, or a zombie waiting to be reaped. (While a
// thread of it waits on a share, its main thread may be a zombie already, with that thread still
// listed beside it.)
bool ProcessGone(pid_t pid);

// Waits, without an event loop, until `done` is true or `limit` has passed.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));
