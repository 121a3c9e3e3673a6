/*
 * Forks a child that runs a program with its output sent to files, and follows it until it is
 * reaped. IsRunning polls without blocking and records how the child ended; WaitForExit repeats
 * that call through PollUntil. Once m_ended is set, the pid may belong to another process, so the
 * destructor, Signal and WorkerPid check it first.
 */
#include "ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

ProgramRun::ProgramRun(const wxString& workingDir, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::string& program)
{
    const std::string dir = workingDir.utf8_string();
    const std::string out = (m_logs / "stdout").utf8_string();
    const std::string err = (m_logs / "stderr").utf8_string();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The pointers lead into argv's strings, so argv must not change from here to execv.
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Status 126 means the setup failed, 127 below that execv did. _exit leaves the buffers
        // and exit handlers copied from the test process alone.
        if (outFd < 0 || errFd < 0 || chdir(dir.c_str()) != 0)
            _exit(126);
        dup2(outFd, 1);
        dup2(errFd, 2);
        // "A=1" sets A, a plain "A" removes it. putenv keeps the pointer itself, which stays good
        // until execv replaces the process.
        for (const std::string& entry : environment) {
            if (entry.find('=') == std::string::npos)
                unsetenv(entry.c_str());
            else
                putenv(const_cast<char*>(entry.c_str()));
        }
        execv(args[0], args.data());
        _exit(127);
    }
}

ProgramRun::~ProgramRun()
{
    if (m_pid > 0 && !m_ended) {
        // The working process dies with it (its parent-death signal), but not in the same instant.
        const pid_t worker = WorkerPid();
        if (worker > 0)
            kill(worker, SIGKILL);
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

bool ProgramRun::IsRunning()
{
    if (m_pid <= 0 || m_ended)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    m_ended = true;
    if (WIFEXITED(status)) {
        m_status = WEXITSTATUS(status);
    } else {
        m_signalled = true;
    }
    return false;
}

bool ProgramRun::WaitForExit(std::chrono::milliseconds limit)
{
    return PollUntil([this] { return !IsRunning(); }, limit);
}

pid_t ProgramRun::WorkerPid() const
{
    if (m_pid <= 0 || m_ended)
        return -1;
    std::ifstream children("/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(m_pid) + "/children");
    long child = -1;
    // Takes the first child listed.
    return children >> child ? pid_t(child) : -1;
}

void ProgramRun::Signal(int signal) const
{
    if (m_pid > 0 && !m_ended)
        kill(m_pid, signal);
}

std::string ProgramRun::Stdout() const
{
    return ReadFile(m_logs / "stdout");
}

std::string ProgramRun::Stderr() const
{
    return ReadFile(m_logs / "stderr");
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Asks once more, so a condition met during the last sleep still counts.
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool ProcessGone(pid_t pid)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream stat(folder + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The name may hold ")" itself: in "7 (a) b) Z 1" the last one counts, and the state stands
    // two characters after it.
    const size_t afterName = line.rfind(')');
    const bool zombie = afterName != std::string::npos && afterName + 2 < line.size() && line[afterName + 2] == 'Z';
    // If the folder has vanished meanwhile, the count is 0 instead of an exception.
    std::error_code ignored;
    const auto threads = std::distance(std::filesystem::directory_iterator(folder + "/task", ignored),
                                       std::filesystem::directory_iterator());
    return zombie && threads <= 1;
}
