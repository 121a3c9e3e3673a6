// The file layer and the backup-side folder access, below the level of a task.
#include "EngineTestKit.h"

#include "engine/BackupWalk.h"
#include "engine/FolderTree.h"
#include "engine/PathText.h"
#include "engine/TreeOrder.h"
#include "platform/FileOps.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Base of the file-system tests. Descriptors opened through OpenDir collect in m_fds and are
// closed in the destructor body, which runs before any member is destroyed, so none is still open
// when `scratch` goes.
class FileOpsTest : public ::testing::Test {
protected:
    // A descriptor of `path` as a folder, closed at the end of the test.
    int OpenDir(const wxString& path)
    {
        // A path that is missing or not a folder gives -1, which is returned unchecked, so such a
        // failure shows only in the call that uses the descriptor.
        const int fd = open(path.utf8_str(), O_RDONLY | O_DIRECTORY);
        m_fds.push_back(fd);
        return fd;
    }
    ~FileOpsTest() override
    {
        for (int fd : m_fds)
            CloseFd(fd);
    }

    ScratchDir scratch;

private:
    std::vector<int> m_fds;
};

TEST_F(FileOpsTest, CopyCarriesContentPermissionsAndNanosecondTime)
{
    WriteFile(scratch / "in.txt", "content");
    ASSERT_EQ(0, chmod((scratch / "in.txt").utf8_str(), 0751));
    // The first entry is the access time, the second the modification time. They differ so that a
    // mix-up shows, and a copy cut to microseconds would give 987654000 instead of 987654321.
    const struct timespec times[2] = {{1000000000, 111}, {1234567890, 987654321}};
    // This has to follow WriteFile, since writing content sets the modification time anew.
    ASSERT_EQ(0, utimensat(AT_FDCWD, (scratch / "in.txt").utf8_str(), times, 0));
    fs::create_directories(fs::path((scratch / "out").utf8_string()));
    int error = 0;

    ASSERT_TRUE(CopyRegularFile((scratch / "in.txt").utf8_str(), OpenDir(scratch / "out"), "copy.txt", error));

    struct stat st;
    ASSERT_EQ(0, stat((scratch / "out/copy.txt").utf8_str(), &st));
    EXPECT_EQ("content", ReadFile(scratch / "out/copy.txt"));
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(mode_t(0751), st.st_mode & 07777);
    EXPECT_EQ(1234567890, st.st_mtim.tv_sec);
    EXPECT_EQ(987654321, st.st_mtim.tv_nsec);
}

// Whatever fails, the old copy stays as it was and no temporary file is left behind.
struct FailedCopyCase {
    const char* name;
    // Runs after out/keep.txt was written with "old", so a case may also replace that file.
    std::function<void(const ScratchDir&)> prepare;  // makes "in" unusable or "out/copy" unreplaceable
};

// Only the parameter interface is added, because FileOpsTest already brings the ::testing::Test
// base.
class FailedCopy : public FileOpsTest, public ::testing::WithParamInterface<FailedCopyCase> {};

TEST_P(FailedCopy, LeavesTheOldCopyAndNoTemporaryFile)
{
    WriteFile(scratch / "out/keep.txt", "old");
    GetParam().prepare(scratch);
    // Taken after prepare, so that only what the copy itself does can make a difference; a
    // leftover temporary file would be one entry more.
    const std::vector<std::string> before = TreeOf(scratch / "out");
    int error = 0;
    EXPECT_FALSE(CopyRegularFile((scratch / "in").utf8_str(), OpenDir(scratch / "out"), "keep.txt", error));
    EXPECT_NE(0, error);
    EXPECT_EQ(before, TreeOf(scratch / "out"));
    // In the DestinationIsAFolder case keep.txt is a folder and has no content to compare.
    if (fs::is_regular_file(fs::path((scratch / "out/keep.txt").utf8_string()))) {
        EXPECT_EQ("old", ReadFile(scratch / "out/keep.txt"));
    }
}

// The FIFO has no writer, so a plain blocking open for reading would hang the test instead of
// failing. The case names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedCopy,
    ::testing::Values(
        FailedCopyCase{"SourceMissing", [](const ScratchDir&) {}},
        FailedCopyCase{"SourceIsAFifo", [](const ScratchDir& s) { ASSERT_EQ(0, mkfifo((s / "in").utf8_str(), 0644)); }},
        FailedCopyCase{"SourceIsAFolder", [](const ScratchDir& s) { fs::create_directories((s / "in").utf8_string()); }},
        FailedCopyCase{"DestinationIsAFolder",
                       [](const ScratchDir& s) {
                           WriteFile(s / "in", "new");
                           // The regular file has to go first, as a folder of the same name is
                           // created next.
                           fs::remove((s / "out/keep.txt").utf8_string());
                           WriteFile(s / "out/keep.txt/inner", "x");
                       }}),
    [](const ::testing::TestParamInfo<FailedCopyCase>& param) { return std::string(param.param.name); });

TEST_F(FileOpsTest, OwnerWriteIsAddedToFilesButNeverThroughLinks)
{
    WriteFile(scratch / "ro.txt", "r");
    ASSERT_EQ(0, chmod((scratch / "ro.txt").utf8_str(), 0444));
    WriteFile(scratch / "target.txt", "t");
    ASSERT_EQ(0, chmod((scratch / "target.txt").utf8_str(), 0444));
    MakeLink(scratch / "target.txt", scratch / "link.txt");
    const int dir = OpenDir(scratch.Path());

    EXPECT_TRUE(AddOwnerWriteAt(dir, "ro.txt", nullptr));
    // A link counts as success although nothing is changed; the target's mode, checked below,
    // shows that it was not followed.
    EXPECT_TRUE(AddOwnerWriteAt(dir, "link.txt", nullptr));

    // 0444 with owner write (0200) added is 0644.
    EXPECT_EQ(mode_t(0644), ModeOf(scratch / "ro.txt"));
    EXPECT_EQ(mode_t(0444), ModeOf(scratch / "target.txt"));
}

TEST_F(FileOpsTest, FolderEntriesIncludeHiddenOnesButNotDots)
{
    WriteFile(scratch / "d/.hidden", "h");
    WriteFile(scratch / "d/plain", "p");
    fs::create_directories((scratch / "d/sub").utf8_string());
    std::vector<FolderEntry> entries;
    int error = 0;
    const int dir = OpenDir(scratch / "d");
    // Twice through one descriptor: each read starts at the beginning.
    for (int pass = 0; pass < 2; ++pass) {
        // Emptied so that the count of 3 holds for each pass by itself.
        entries.clear();
        ASSERT_TRUE(ReadFolderEntries(dir, entries, error));
        // The system returns entries in no fixed order, so they are sorted before being compared
        // by position.
        engine::SortForWalk(entries);
        ASSERT_EQ(3u, entries.size());
        EXPECT_EQ(".hidden", entries[0].name);
        EXPECT_EQ("plain", entries[1].name);
        EXPECT_EQ("sub", entries[2].name);
    }
}

TEST_F(FileOpsTest, FolderTreeNeverFollowsLinksBelowItsRoot)
{
    const wxString outside = scratch / "outside";
    fs::create_directories(outside.utf8_string());
    // The link leads to an existing folder, so following it would succeed and be noticed.
    MakeLink(outside, scratch / "backup/link");
    engine::FolderTree tree(PathToBytes(scratch / "backup"), nullptr);

    EXPECT_LT(tree.Folder("/link", false), 0);
    // With true, missing folders are created; if the link were followed, "made" would appear in
    // `outside`, which is checked to be empty below.
    EXPECT_LT(tree.Folder("/link/made", true), 0);
    EXPECT_GE(tree.Folder("/real/deep", true), 0);
    // Finds the parent that the call before created on its way to /real/deep, so the order of the
    // two matters.
    EXPECT_GE(tree.Folder("/real", false), 0);

    EXPECT_TRUE(TreeOf(outside).empty());
    EXPECT_TRUE(fs::is_directory((scratch / "backup/real/deep").utf8_string()));
}

TEST_F(FileOpsTest, FolderTreeNeverEntersTheGuardedFolder)
{
    fs::create_directories((scratch / "backup/source/inner").utf8_string());
    FileStatus guarded;
    int error = 0;
    // The guarded folder is told to the tree by the id in its status, not by its path.
    ASSERT_TRUE(ReadStatus((scratch / "backup/source").utf8_str(), guarded, error));
    engine::FolderTree tree(PathToBytes(scratch / "backup"), &guarded.id);

    // The root still opens although the guarded folder lies in it; only /source and what is below
    // it are refused.
    EXPECT_GE(tree.Folder("", false), 0);
    EXPECT_LT(tree.Folder("/source", false), 0);
    EXPECT_LT(tree.Folder("/source/inner", false), 0);
    EXPECT_LT(tree.Folder("/source/new", true), 0);
    EXPECT_FALSE(PathExists(scratch / "backup/source/new"));

    // Here the root itself is the guarded folder, so even the empty path is refused.
    engine::FolderTree same(PathToBytes(scratch / "backup/source"), &guarded.id);
    EXPECT_LT(same.Folder("", false), 0);
}

// The slash (0x2F) sorts after "." (0x2E) and before letters, which puts a folder where the paths
// of its contents would sort: "a.b", "a/x", "ab".
TEST(TreeOrderTest, FolderSortsAsItsNameAndASlash)
{
    const FolderEntry file{"a.b", EntryKind::Regular, true};
    const FolderEntry folder{"a", EntryKind::Folder, true};
    const FolderEntry longer{"ab", EntryKind::Regular, true};
    const FolderEntry plain{"a", EntryKind::Regular, true};
    // The first byte is 0xC3, 195 unsigned but -61 as a signed char, which would wrongly sort
    // before "a" (97).
    const FolderEntry high{"\xC3\xA9", EntryKind::Regular, true};
    EXPECT_TRUE(engine::ComesBefore(file, folder));    // "a.b" < "a/"
    EXPECT_TRUE(engine::ComesBefore(folder, longer));  // "a/" < "ab"
    EXPECT_TRUE(engine::ComesBefore(plain, file));     // "a" < "a.b"
    EXPECT_TRUE(engine::ComesBefore(longer, high));    // bytes compare unsigned
    EXPECT_FALSE(engine::ComesBefore(folder, file));
}

}  // namespace

namespace {

TEST_F(FileOpsTest, CollectSubfoldersListsRealFoldersParentsFirst)
{
    fs::create_directories((scratch / "backup/a/b/c").utf8_string());
    fs::create_directories((scratch / "backup/.h").utf8_string());
    WriteFile(scratch / "backup/a/file", "f");
    // It points to the folder that holds `backup`, so entering it would lead back to the same link
    // again and again.
    MakeLink(scratch.Path(), scratch / "backup/a/link");  // an entry of its own, never entered
    engine::FolderTree tree(PathToBytes(scratch / "backup"), nullptr);
    std::vector<std::string> folders;

    // An empty path starts at the root, which is not counted itself: .h, a, a/b and a/b/c make 4.
    EXPECT_EQ(4, engine::CollectSubfolders(tree, std::string(), folders));
    EXPECT_EQ(std::vector<std::string>({"/.h", "/a", "/a/b", "/a/b/c"}), folders);
    // A start folder that cannot be opened gives -1, which differs from the 0 of a folder without
    // subfolders.
    EXPECT_EQ(-1, engine::CollectSubfolders(tree, "/missing", folders));
}

}  // namespace
