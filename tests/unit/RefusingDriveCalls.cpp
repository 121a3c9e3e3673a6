// Calls of the fake drive that are defined under the C library's plain names: the test program
// is built for the framework with 64-bit file calls, under which pread, sendfile, stat and
// fstatat would be defined as pread64, sendfile64, stat64 and fstatat64, while the program's
// file layer (built without the framework) calls the plain names. On 64-bit systems both are
// the same calls.
#undef _FILE_OFFSET_BITS

#include "RefusingDriveCalls.h"

#include <dlfcn.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    AnswerDataCall(fd);
    static const auto real = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return real(fd, buffer, count, offset);
}

extern "C" ssize_t sendfile(int out, int in, off_t* offset, size_t count)
{
    AnswerDataCall(in);
    AnswerDataCall(out);
    static const auto real = Next<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    return real(out, in, offset, count);
}

extern "C" int stat(const char* path, struct stat* status)
{
    AnswerStatusCall(-1, path);
    static const auto real = Next<int (*)(const char*, struct stat*)>("stat");
    return real(path, status);
}

extern "C" int fstatat(int dirFd, const char* name, struct stat* status, int flags)
{
    AnswerStatusCall(dirFd, nullptr);
    static const auto real = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    return real(dirFd, name, status, flags);
}
