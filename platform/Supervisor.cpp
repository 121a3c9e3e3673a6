#include "platform/Supervisor.h"

#include "platform/MountTable.h"

#include <cerrno>
#include <filesystem>
#include <vector>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// "<descriptor> <pid>": where the child writes its status, and which process may (programs
// the child starts inherit the environment, not the descriptor).
constexpr const char* StatusChannelVariable = "BRISVANE_STATUS_CHANNEL";

// The supervisor's child, for its signal handler.
volatile sig_atomic_t supervisedChild = 0;

void ForwardSignal(int signal, siginfo_t* info, void*)
{
    // What the kernel sends (a terminal's Ctrl+C or hang-up) reaches the child's process group
    // directly: passing it on would deliver it twice.
    if (info && info->si_code == SI_KERNEL)
        return;
    kill(pid_t(supervisedChild), signal);
}

[[noreturn]] void EndAsTheChildEnded(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        _exit(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
    }
    _exit(1);
}

[[noreturn]] void Supervise(pid_t child, int channel)
{
    supervisedChild = child;
    struct sigaction forward = {};
    forward.sa_sigaction = ForwardSignal;
    forward.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&forward.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2})
        sigaction(signal, &forward, nullptr);

    unsigned char status = 0;
    for (;;) {
        const ssize_t got = read(channel, &status, 1);
        if (got == 1)
            _exit(status);
        if (got == 0 || errno != EINTR)
            break;
    }
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0) {
        if (errno != EINTR)
            _exit(1);
    }
    EndAsTheChildEnded(waitStatus);
}

// The supervisor's end of the status channel, when this process is its child.
int StatusChannel()
{
    const char* value = std::getenv(StatusChannelVariable);
    int descriptor = -1;
    long pid = 0;
    if (!value || std::sscanf(value, "%d %ld", &descriptor, &pid) != 2 || pid != long(getpid()))
        return -1;
    return descriptor;
}

// The mount points of FUSE and network file systems, where closing a file may wait on a
// server that does not answer.
std::vector<std::string> ServerMounts()
{
    std::vector<std::string> serverMounts;
    for (const MountEntry& mount : ReadMountTable()) {
        const std::string& type = mount.type;
        if (type.rfind("fuse", 0) == 0 || type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" ||
            type == "9p" || type == "ceph" || type == "afs")
            serverMounts.push_back(mount.mountPoint);
    }
    return serverMounts;
}

// Closes every descriptor but `channel` and the files below `serverMounts`.
void CloseAllButServerFiles(int channel, const std::vector<std::string>& serverMounts)
{
    std::vector<std::pair<int, std::string>> open;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
        std::error_code error;
        open.emplace_back(std::atoi(entry.path().filename().c_str()),
                          std::filesystem::read_symlink(entry.path(), error).string());
    }
    for (const auto& [fd, target] : open) {
        bool onServer = false;
        for (const std::string& mount : serverMounts)
            onServer = onServer || target == mount || target.rfind(mount == "/" ? mount : mount + "/", 0) == 0;
        if (fd != channel && !onServer)
            close(fd);
    }
}

}  // namespace

void RunUnderSupervisor()
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return;
    const pid_t supervisor = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return;
    }
    if (child > 0) {
        close(channel[1]);
        Supervise(child, channel[0]);
    }
    close(channel[0]);
    // Whoever kills the program's process outright (SIGKILL) kills the program.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != supervisor)
        _exit(1);
    const std::string value = std::to_string(channel[1]) + " " + std::to_string(getpid());
    setenv(StatusChannelVariable, value.c_str(), 1);
}

void EndLeavingThreadsBehind(int status)
{
    std::fflush(nullptr);
    const int channel = StatusChannel();
    // What can be let go at once goes before the supervisor hears the status (whoever waits
    // for the program may start it again at once, and the lock must be free by then); closing
    // a file on a share may wait on its server, so those go after.
    CloseAllButServerFiles(channel, ServerMounts());
    if (channel >= 0) {
        const unsigned char byte = static_cast<unsigned char>(status);
        while (write(channel, &byte, 1) < 0 && errno == EINTR) {
        }
    }
    syscall(SYS_close_range, 0u, ~0u, 0u);
    _exit(status);
}
