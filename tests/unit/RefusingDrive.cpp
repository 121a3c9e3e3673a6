/*
 * Definitions of C library calls here take the place of the library's own within the program: a
 * call can wait or be delayed in Answer, can then fail with a chosen errno, and otherwise goes on
 * to the real function found by Next. The marked drive is an atomic pointer that any thread may
 * read, while the state of waiting calls sits behind answerMutex and outlives the object. The
 * constructor sets the folder before it publishes the pointer, and the destructor releases held
 * calls before it clears it.
 */
#include "RefusingDrive.h"
#include "RefusingDriveCalls.h"

#include <atomic>
#include <climits>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marked drive; read by the calls below on any thread.
std::atomic<const RefusingDrive*> marked{nullptr};
std::string markedFolder;  // written only while nothing is marked

// The folder `fd` stands for, or the one of the file it is open on.
std::string PathOf(int fd)
{
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    // readlink adds no terminator, so the length it returns bounds the string. A negative or
    // closed fd makes it fail and gives an empty path.
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

bool IsInMarked(const std::string& path)
{
    // The character after the prefix must end the path or be a slash: with /tmp/a marked, /tmp/a/x
    // is inside and /tmp/ab is not.
    return path.compare(0, markedFolder.size(), markedFolder) == 0 &&
           (path.size() == markedFolder.size() || path[markedFolder.size()] == '/');
}

bool IsRefusedName(const char* name)
{
    const size_t length = std::strlen(name);
    return std::strchr(name, ':') != nullptr || (length > 0 && name[length - 1] == '.');
}

template <typename Function>
Function Next(const char* name)
{
    // RTLD_NEXT skips this program's own definition; a plain lookup would find it again and the
    // call would recurse.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A drive that stops answering; kept outside the object, so that a call that took the marked
// drive just before it went away never waits on a destroyed object.
std::mutex answerMutex;
std::condition_variable answerChanged;
RefusingDrive::Call unanswered = RefusingDrive::Call::None;
std::chrono::milliseconds dataDelay{0};
int heldCalls = 0;

// Holds a call of kind `call` on `path` or one of `fds` while the marked drive does not answer
// it, or delays it on a slow drive.
void Answer(RefusingDrive::Call call, std::initializer_list<int> fds, const char* path = nullptr)
{
    if (!marked.load())
        return;
    std::unique_lock<std::mutex> lock(answerMutex);
    const bool holds = unanswered == call;
    const std::chrono::milliseconds delay = call == RefusingDrive::Call::Data ? dataDelay : std::chrono::milliseconds(0);
    if (!holds && delay.count() == 0)
        return;
    // The lookup reads /proc, so other calls are not made to queue behind it. The drive may be
    // released meanwhile; the wait below tests its condition first and then returns at once.
    lock.unlock();
    bool there = path && path[0] == '/' && IsInMarked(path);
    for (const int fd : fds)
        there = there || (fd >= 0 && IsInMarked(PathOf(fd)));
    lock.lock();
    if (!there)
        return;
    if (holds) {
        ++heldCalls;
        answerChanged.notify_all();
        // The wait gives up the mutex, so Release and WaitCallHeld can take it while calls are
        // held.
        answerChanged.wait(lock, [call] { return unanswered != call; });
        --heldCalls;
        answerChanged.notify_all();
    } else {
        // Release sets dataDelay to zero, which ends a running delay early.
        answerChanged.wait_for(lock, delay, [] { return dataDelay.count() == 0; });
    }
}

}  // namespace

void AnswerDataCall(int fd)
{
    Answer(RefusingDrive::Call::Data, {fd});
}

void AnswerStatusCall(int dirFd, const char* path)
{
    Answer(RefusingDrive::Call::Status, {dirFd}, path);
}

void RefusingDrive::StopAnswering(Call call)
{
    std::lock_guard<std::mutex> lock(answerMutex);
    unanswered = call;
}

void RefusingDrive::SlowData(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(answerMutex);
    dataDelay = delay;
}

bool RefusingDrive::WaitCallHeld(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(answerMutex);
    // A call that is already held gives true at once; when the limit passes without one, the
    // result is false.
    return answerChanged.wait_for(lock, limit, [] { return heldCalls > 0; });
}

void RefusingDrive::Release()
{
    {
        std::lock_guard<std::mutex> lock(answerMutex);
        unanswered = Call::None;
        dataDelay = std::chrono::milliseconds(0);
    }
    answerChanged.notify_all();
}

RefusingDrive::RefusingDrive(const wxString& folder)
{
    markedFolder = folder.utf8_string();
    // IsInMarked expects a slash right after the folder, so /tmp/a// is kept as /tmp/a.
    while (markedFolder.size() > 1 && markedFolder.back() == '/')
        markedFolder.pop_back();
    marked.store(this);
}

RefusingDrive::~RefusingDrive()
{
    Release();
    marked.store(nullptr);
}

extern "C" int fchmod(int fd, mode_t mode)
{
    const RefusingDrive* drive = marked.load();
    if (drive && drive->chmodError != 0 && IsInMarked(PathOf(fd))) {
        errno = drive->chmodError;
        return -1;
    }
    // Looked up once, on the first call that gets this far.
    static const auto real = Next<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

extern "C" int futimens(int fd, const struct timespec times[2])
{
    const RefusingDrive* drive = marked.load();
    if (drive && drive->timesError != 0 && IsInMarked(PathOf(fd))) {
        errno = drive->timesError;
        return -1;
    }
    static const auto real = Next<int (*)(int, const struct timespec*)>("futimens");
    return real(fd, times);
}

extern "C" int renameat(int oldDirFd, const char* oldName, int newDirFd, const char* newName)
{
    // Only the target folder's descriptor counts here; AT_FDCWD is negative, so such a rename is
    // not held.
    Answer(RefusingDrive::Call::Rename, {newDirFd});
    // Read after the wait, as the drive may have been unmarked while the call was held.
    const RefusingDrive* drive = marked.load();
    if (drive && drive->renameError != 0 && IsRefusedName(newName) &&
        IsInMarked(newDirFd == AT_FDCWD ? std::string(newName) : PathOf(newDirFd))) {
        errno = drive->renameError;
        return -1;
    }
    static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(oldDirFd, oldName, newDirFd, newName);
}

extern "C" ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t length, unsigned flags)
{
    // One end on the drive is enough to hold or delay the copy.
    Answer(RefusingDrive::Call::Data, {in, out});
    static const auto real = Next<ssize_t (*)(int, loff_t*, int, loff_t*, size_t, unsigned)>("copy_file_range");
    return real(in, inOffset, out, outOffset, length, flags);
}

extern "C" ssize_t getdents64(int fd, void* buffer, size_t length)
{
    Answer(RefusingDrive::Call::Listing, {fd});
    static const auto real = Next<ssize_t (*)(int, void*, size_t)>("getdents64");
    return real(fd, buffer, length);
}
