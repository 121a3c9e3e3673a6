// Starts two commands at once and waits for both: side_by_side COMMAND... -- OTHER...
// Ends with the first command's status (1 when either could not be started or was killed).
// The benchmark times the console run with an empty window of the same toolkit beside it,
// the least that showing any window during a run can cost; no shell start-up is timed.
#include <cstdio>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

pid_t Spawn(std::vector<char*>& command)
{
    command.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, command[0], nullptr, nullptr, command.data(), environ) != 0) {
        std::fprintf(stderr, "side_by_side: cannot start %s\n", command[0]);
        return -1;
    }
    return pid;
}

int StatusOf(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> first, second;
    bool afterSeparator = false;
    for (int i = 1; i < argc; ++i) {
        if (!afterSeparator && std::strcmp(argv[i], "--") == 0)
            afterSeparator = true;
        else
            (afterSeparator ? second : first).push_back(argv[i]);
    }
    if (first.empty() || second.empty()) {
        std::fprintf(stderr, "usage: side_by_side COMMAND... -- OTHER...\n");
        return 2;
    }
    const pid_t one = Spawn(first);
    const pid_t other = Spawn(second);
    const int status = StatusOf(one);
    const int otherStatus = StatusOf(other);
    return status < 0 || otherStatus < 0 ? 1 : status;
}
