// Paths longer than PATH_MAX: the file layer opens every name relative to its open folder,
// on the source side as on the backup side, so such a file is copied like any other.
#include "EngineTestKit.h"

#include "platform/FileOps.h"

#include <climits>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Levels = 25;
const std::string LongName(200, 'd');

// Opens (creating with `create`) the chain of long folders below `root`; -1 when a level
// is missing.
int OpenDeep(const wxString& root, bool create)
{
    int fd = open(root.utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < Levels; ++level) {
        if (create)
            mkdirat(fd, LongName.c_str(), 0755);
        const int next = openat(fd, LongName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    return fd;
}

std::string ReadAt(int dirFd, const char* name)
{
    std::string content(64, '\0');
    const int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : read(fd, &content[0], content.size());
    if (fd >= 0)
        close(fd);
    content.resize(size_t(std::max<ssize_t>(got, 0)));
    return content;
}

// Removes the chain again: the scratch folder's own cleanup works with whole paths.
void RemoveDeep(const wxString& root)
{
    for (int depth = Levels; depth > 0; --depth) {
        int fd = open(root.utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; fd >= 0 && level < depth - 1; ++level) {
            const int next = openat(fd, LongName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
        }
        if (fd < 0)
            continue;
        const int last = openat(fd, LongName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (last >= 0) {
            unlinkat(last, "deep.txt", 0);
            close(last);
        }
        unlinkat(fd, LongName.c_str(), AT_REMOVEDIR);
        close(fd);
    }
}

class LongPaths : public EngineTest {
protected:
    ~LongPaths() override
    {
        RemoveDeep(Src());
        RemoveDeep(Dest());
    }
};

TEST_F(LongPaths, FileFiveThousandBytesDeepIsCopied)
{
    static_assert(Levels * 201 > PATH_MAX, "the path must not fit PATH_MAX");
    const int deep = OpenDeep(Src(), true);
    ASSERT_GE(deep, 0);
    const int file = openat(deep, "deep.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(4, write(file, "deep", 4));
    close(file);
    close(deep);
    WriteFile(Src("short.txt"), "s");
    SetTask(EngineTaskOptions());

    RunTask();

    EXPECT_EQ(2u, listedCount);
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(2, counts.copied);
    EXPECT_EQ(0, counts.errors);
    const int copied = OpenDeep(Dest(), false);
    ASSERT_GE(copied, 0);
    EXPECT_EQ("deep", ReadAt(copied, "deep.txt"));
    close(copied);

    // The next run finds the copy current.
    RunTask();
    EXPECT_EQ(0, StoredCounts().copied);
    EXPECT_EQ(0, StoredCounts().errors);
}

}  // namespace
