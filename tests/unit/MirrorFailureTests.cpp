// Tasks that meet trouble: a full disk, special files, link cycles, links in the backup
// folder, folders the run may not read, and a backup folder that contains its source.
#include "EngineTestKit.h"

#include "engine/PathText.h"

#include <filesystem>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A small tmpfs over `path` for the lifetime of the object, when this process may mount.
class SmallFileSystem {
public:
    SmallFileSystem(const wxString& path, const char* size) : m_path(path.utf8_string())
    {
        fs::create_directories(m_path);
        const std::string options = std::string("size=") + size;
        m_mounted = mount("brisvane-test", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_path;
    bool m_mounted = false;
};

using MirrorFailure = EngineTest;

TEST_F(MirrorFailure, FullDiskCountsOneErrorAndKeepsTheOldCopy)
{
    SmallFileSystem disk(Dest(), "256k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const std::int64_t oldTime = Now() - 9 * Day;
    WriteFile(Dest("big.bin"), "old copy");
    SetMTime(Dest("big.bin"), oldTime);
    WriteFile(Src("big.bin"), std::string(1 << 20, 'x'));
    WriteFile(Src("small.txt"), "fits");
    SetTask(TaskOptions());

    RunTask();

    const RunCounters counts = StoredCounts();
    EXPECT_EQ(1, counts.errors);
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ("old copy", ReadFile(Dest("big.bin")));
    EXPECT_EQ(oldTime, MTime(Dest("big.bin")));
    EXPECT_EQ(std::vector<std::string>({"big.bin", "small.txt"}), TreeOf(Dest()));  // no temporary file
}

TEST_F(MirrorFailure, SpecialFilesAreNeverOpened)
{
    ASSERT_EQ(0, mkfifo(Src("pipe").utf8_str(), 0644));
    WriteFile(Src("a.txt"), "a");
    WriteFile(Src("b.txt"), "b");
    SetMTime(Src("b.txt"), Now() - Day);
    fs::create_directories(fs::path(Dest().utf8_string()));
    ASSERT_EQ(0, mkfifo(Dest("b.txt").utf8_str(), 0644));  // a FIFO where a copy belongs
    SetTask(TaskOptions());

    RunTask();

    const RunCounters counts = StoredCounts();
    EXPECT_EQ(2, counts.copied);
    EXPECT_EQ(0, counts.errors);
    EXPECT_EQ(3u, listedCount);
    EXPECT_FALSE(listing.Contains("/pipe"));  // treated like an empty file
    ASSERT_TRUE(fs::is_regular_file(fs::path(Dest("b.txt").utf8_string())));
    EXPECT_EQ("b", ReadFile(Dest("b.txt")));
    EXPECT_EQ(std::vector<std::string>({"a.txt", "b.txt"}), TreeOf(Dest()));
}

TEST_F(MirrorFailure, LinkCyclesInTheSourceEnd)
{
    WriteFile(Src("a/f.txt"), "f");
    MakeLink("..", Src("a/up"));
    MakeLink(".", Src("self"));
    MakeLink("a", Src("b"));  // a second way into a: listed under both names
    WriteFile(Src("target.txt"), "t");
    MakeLink("target.txt", Src("link.txt"));
    MakeLink("missing", Src("dangling"));
    SetTask(TaskOptions());

    RunTask();

    EXPECT_EQ(4u, listedCount);
    EXPECT_EQ(std::vector<std::string>({"a/", "a/f.txt", "b/", "b/f.txt", "link.txt", "target.txt"}), TreeOf(Dest()));
    EXPECT_EQ("t", ReadFile(Dest("link.txt")));  // the link's file, as a regular copy
    EXPECT_EQ(std::vector<std::string>({"/a/up", "/b/up", "/self"}), listing.Unlisted());
}

TEST_F(MirrorFailure, LinksInTheBackupFolderNeverReachOutside)
{
    const wxString outside = scratch / "outside";
    const std::int64_t outsideTime = Now() - 90 * Day;
    WriteFile(outside + "/o.txt", "outside");
    ASSERT_EQ(0, chmod((outside + "/o.txt").utf8_str(), 0444));
    SetMTime(outside + "/o.txt", outsideTime);
    WriteFile(Src("docs/d.txt"), "d");
    WriteFile(Src("keep.txt"), "k");
    MakeLink(outside, Dest("out"));
    MakeLink(outside + "/o.txt", Dest("olink.txt"));
    MakeLink(outside, Dest("docs"));  // where the source has a real folder
    for (const char* link : {"out", "olink.txt", "docs"})
        SetMTime(Dest(link), Now() - 90 * Day);
    SetTask(ClearingNow());

    RunTask();

    EXPECT_EQ(std::vector<std::string>({"o.txt"}), TreeOf(outside));
    EXPECT_EQ("outside", ReadFile(outside + "/o.txt"));
    EXPECT_EQ(mode_t(0444), ModeOf(outside + "/o.txt"));
    EXPECT_EQ(outsideTime, MTime(outside + "/o.txt"));
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(1, counts.copied);   // keep.txt; docs/d.txt refused through the link
    EXPECT_EQ(1, counts.errors);
    EXPECT_EQ(3, counts.deleted);  // the three links themselves
    EXPECT_EQ(std::vector<std::string>({"keep.txt"}), TreeOf(Dest()));

    RunTask();  // with the link gone, the folder is made for real
    EXPECT_EQ("d", ReadFile(Dest("docs/d.txt")));
}

// The source folder lies inside the backup folder: clearing would map each source file to a
// path that does not exist, and copies of a subfolder named like the source would land on
// source files.
TEST_F(MirrorFailure, BackupFolderAboveItsSourceLeavesTheSourceAlone)
{
    const wxString backup = scratch / "b";
    const wxString source = scratch / "b/src";
    WriteFile(source + "/f.txt", "f");
    WriteFile(source + "/sub/g.txt", "g");
    WriteFile(source + "/x.txt", "source x");
    WriteFile(source + "/src/x.txt", "nested x");
    fs::create_directories(fs::path((source + "/emptydir").utf8_string()));
    for (const char* f : {"/f.txt", "/sub/g.txt", "/x.txt", "/src/x.txt"})
        SetMTime(source + f, Now() - 60 * Day);
    const std::vector<std::string> sourceTree = TreeOf(source);
    SetTask(ClearingNow(), backup, source);

    RunTask();

    EXPECT_EQ(sourceTree, TreeOf(source));
    EXPECT_EQ("source x", ReadFile(source + "/x.txt"));
    EXPECT_EQ("g", ReadFile(backup + "/sub/g.txt"));
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(3, counts.copied);
    EXPECT_EQ(1, counts.errors);  // /src/x.txt would have overwritten the source's x.txt
    EXPECT_EQ(0, counts.deleted);
}

TEST_F(MirrorFailure, SourceGoneDuringTheTaskClearsNothing)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Dest("a.txt"), "copy");
    WriteFile(Dest("b.txt"), "copy");
    SetMTime(Dest("a.txt"), Now() - 60 * Day);
    SetMTime(Dest("b.txt"), Now() - 60 * Day);
    SetTask(ClearingNow());
    ListSourceFolder(sourcePath, listing);
    // The drive is unplugged after the listing: the folder is gone, or an empty one is left.
    fs::rename(Src().utf8_string(), (scratch / "away").utf8_string());
    fs::create_directories(Src().utf8_string());

    RunTask(false);

    EXPECT_EQ("copy", ReadFile(Dest("a.txt")));
    EXPECT_EQ("copy", ReadFile(Dest("b.txt")));
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(1, counts.errors);
}

// Root reads every folder: the run is made by an unprivileged user in a child process.
TEST_F(MirrorFailure, UnreadableSourceFoldersNeverCauseDeletion)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    WriteFile(Src("open.txt"), "o");
    WriteFile(Src("locked/secret.txt"), "s");
    WriteFile(Src("nosearch/f.txt"), "f");  // names readable, status not
    WriteFile(Dest("locked/secret.txt"), "old");
    WriteFile(Dest("nosearch/f.txt"), "old");
    WriteFile(Dest("gone.txt"), "g");
    for (const char* f : {"locked/secret.txt", "nosearch/f.txt", "gone.txt"})
        SetMTime(Dest(f), Now() - 60 * Day);
    SetTask(ClearingNow());
    GiveToNobody(scratch.Path());
    ASSERT_EQ(0, chmod(Src("locked").utf8_str(), 0));
    ASSERT_EQ(0, chmod(Src("nosearch").utf8_str(), 0644));

    const int result = RunAsNobody([this] {
        RunTask();
        const RunCounters counts = StoredCounts();
        const bool locked = listing.IsBelowUnlisted("/locked/secret.txt");
        return counts.copied == 1 && counts.deleted == 1 && counts.errors == 1 && locked ? 0 : 1;
    });

    ASSERT_NE(-1, result) << "could not run as nobody";
    EXPECT_EQ(0, result);
    EXPECT_EQ("old", ReadFile(Dest("locked/secret.txt")));
    EXPECT_EQ("old", ReadFile(Dest("nosearch/f.txt")));
    EXPECT_EQ("o", ReadFile(Dest("open.txt")));
    EXPECT_FALSE(PathExists(Dest("gone.txt")));
}

}  // namespace
