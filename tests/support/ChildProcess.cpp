/*
 * Starts helper processes by fork and exec and ends them by signal, collecting their exit status
 * so that no zombies remain.
 */
#include "ChildProcess.h"

#include "ProgramRun.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t Spawn(const std::vector<std::string>& command, const std::string& display,
            const std::vector<std::string>& environment)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("DISPLAY", display.c_str(), 1);
        // putenv keeps the pointer itself; the strings live until exec replaces the process.
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> args;
        for (const std::string& a : command)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp fails. _exit skips the exit handlers inherited from the test
        // process.
        _exit(127);
    }
    return pid;
}

void Stop(pid_t& pid)
{
    // For kill, 0 and -1 address whole groups of processes.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    if (!PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(5))) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}
