// The temporary files of copies: recognised by name, kept while a copy writes them, removed
// when a killed run left them behind (by the next copy into that folder, or by clearing).
#include "EngineTestKit.h"

#include "platform/FileCopy.h"
#include "platform/TemporaryFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

TEST(TemporaryNameTest, RecognisesExactlyTheNamesItMakes)
{
    for (unsigned attempt = 0; attempt < 20; ++attempt)
        EXPECT_TRUE(IsTemporaryName(TemporaryName(attempt))) << TemporaryName(attempt);
    for (const char* name : {".brisvane-orphans", ".brisvane-0123456789a", ".brisvane-0123456789abc",
                             ".brisvane-0123456789AB", "brisvane-0123456789ab", ".brisvane-0123456789ag", ""})
        EXPECT_FALSE(IsTemporaryName(name)) << name;
}

using Leftovers = EngineTest;

TEST_F(Leftovers, OnlyUnheldTemporaryFilesAreRemoved)
{
    const std::string left = TemporaryName(1), held = TemporaryName(2), linked = TemporaryName(3);
    WriteFile(Dest(left), "half a copy");
    WriteFile(Dest(held), "a copy in progress");
    WriteFile(Dest(".hidden"), "the user's");
    MakeLink(Dest(".hidden"), Dest(linked));
    const int writer = open(Dest(held).utf8_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(0, flock(writer, LOCK_EX | LOCK_NB));
    const int dirFd = open(Dest().utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    EXPECT_EQ(1, RemoveLeftoversIn(dirFd));

    EXPECT_FALSE(PathExists(Dest(left)));
    EXPECT_TRUE(PathExists(Dest(held)));
    EXPECT_TRUE(PathExists(Dest(linked)));
    EXPECT_TRUE(PathExists(Dest(".hidden")));
    close(writer);
    EXPECT_EQ(1, RemoveLeftoversIn(dirFd));
    EXPECT_FALSE(PathExists(Dest(held)));
    close(dirFd);
}

// A run killed in the middle of a copy leaves a temporary file beside the old copy. The next
// run removes it where it copies, and clearing removes it anywhere; neither counts it.
TEST_F(Leftovers, NextRunRemovesThemAndFinishesTheJob)
{
    WriteFile(Src("docs/a.txt"), "new");
    WriteFile(Dest("docs/a.txt"), "old");
    SetMTime(Dest("docs/a.txt"), Now() - Day);
    WriteFile(Src("other/b.txt"), "b");
    WriteFile(Dest("other/b.txt"), "b");
    SetMTime(Dest("other/b.txt"), MTime(Src("other/b.txt")));
    const std::string inDocs = TemporaryName(7), inOther = TemporaryName(8);
    WriteFile(Dest("docs/" + inDocs), "ne");
    WriteFile(Dest("other/" + inOther), "half");

    SetTask(EngineTaskOptions());
    RunTask();
    EXPECT_EQ("new", ReadFile(Dest("docs/a.txt")));
    EXPECT_FALSE(PathExists(Dest("docs/" + inDocs)));
    EXPECT_TRUE(PathExists(Dest("other/" + inOther)));  // nothing copied there, no clearing

    EngineTaskOptions clearing;
    clearing.clear = true;
    SetTask(clearing);
    RunTask();
    EXPECT_FALSE(PathExists(Dest("other/" + inOther)));
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(0, counts.errors);
    EXPECT_EQ(std::vector<std::string>({"docs/", "docs/a.txt", "other/", "other/b.txt"}), TreeOf(Dest()));
}

// A source file with a temporary name is not copied: the next run would take its copy for a
// leftover.
TEST_F(Leftovers, SourceFilesWithTemporaryNamesAreNotCopied)
{
    WriteFile(Src(TemporaryName(9)), "x");
    WriteFile(Src("a.txt"), "a");
    SetTask(EngineTaskOptions());
    RunTask();
    EXPECT_EQ(std::vector<std::string>({"a.txt"}), TreeOf(Dest()));
}

TEST_F(Leftovers, SmallFileIsReplacedInOneStep)
{
    WriteFile(Dest("state"), "old");
    const int dirFd = open(Dest().utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = 0;
    ASSERT_TRUE(WriteFileAtomically(dirFd, "state", std::string("new\0bytes", 9), error));
    EXPECT_EQ(std::string("new\0bytes", 9), ReadFile(Dest("state")));
    EXPECT_FALSE(WriteFileAtomically(dirFd, "missing/state", "x", error));
    EXPECT_EQ(ENOENT, error);
    close(dirFd);
    EXPECT_EQ(std::vector<std::string>({"state"}), TreeOf(Dest()));
}

}  // namespace
