#include "platform/Priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// From linux/ioprio.h, which not every system installs.
constexpr int IoprioClassShift = 13;
constexpr int IoprioClassBestEffort = 2;
constexpr int IoprioWhoProcess = 1;  // with a thread id (or 0), names that one thread
constexpr int IoprioLowestLevel = 7;

}  // namespace

void SetIdlePriority()
{
    (void)setpriority(PRIO_PROCESS, 0, 19);
    // Best effort at its lowest level rather than the idle class, which can starve a backup
    // for as long as anything else uses the disk.
    (void)syscall(SYS_ioprio_set, IoprioWhoProcess, 0,
                  (IoprioClassBestEffort << IoprioClassShift) | IoprioLowestLevel);
}

void SetThreadIdlePriority()
{
    const pid_t thread = pid_t(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, id_t(thread), 19);
    (void)syscall(SYS_ioprio_set, IoprioWhoProcess, thread,
                  (IoprioClassBestEffort << IoprioClassShift) | IoprioLowestLevel);
}
