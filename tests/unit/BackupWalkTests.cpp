// The walk of a backup folder that clearing reads: every file once in byte order of its path
// with the folder it lies in, every folder before the folders inside it, the guarded folder
// left out, an unreadable one listed, and a cancel ends the walk.
#include "EngineTestKit.h"

#include "engine/BackupWalk.h"
#include "engine/FolderTree.h"
#include "engine/PathText.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// More folders than are ever read ahead, several levels deep, with names that sort next to
// "/" and bytes from 0x80; a folder the run may not read, a link, and the program's own files.
fs::path MakeBackupTree(const fs::path& root)
{
    const char* names[] = {"a", "a!", "a.b", "a0", "\xC3\xA9", "\xFF"};
    for (int top = 0; top < 12; ++top) {
        const fs::path folder = root / ("t" + std::to_string(top));
        for (const char* name : names) {
            Touch(folder / name / "f");
            Touch(folder / name / name / "g");
            Touch(folder / (std::string(name) + ".file"));
        }
        fs::create_directories(folder / "empty");
    }
    Touch(root / "top.txt");
    Touch(root / "t3/.brisvane-0123456789ab");
    fs::create_directory_symlink(root / "t1", root / "t2/link");
    return root;
}

struct WalkSeen {
    std::vector<std::string> files;    // folder + "/" + name, in the order visited
    std::vector<long> folderIndexes;   // the folder index given with each file
    std::vector<std::string> folders;
    std::size_t count = 0;
};

WalkSeen WalkWith(const std::string& backup, const FileId* guard, const engine::CancelToken* cancel = nullptr,
                  const std::function<void()>& each = nullptr)
{
    engine::FolderTree tree(backup, guard);
    WalkSeen seen;
    const engine::BackupFileVisitor visit = [&](std::string_view folder, long folderIndex, std::string_view name) {
        seen.files.push_back(std::string(folder) + "/" + std::string(name));
        seen.folderIndexes.push_back(folderIndex);
        if (each)
            each();
    };
    seen.count = engine::WalkBackupFiles(tree, visit, &seen.folders, cancel);
    return seen;
}

TEST(BackupWalkTest, FilesComeInPathOrderWithTheirFolders)
{
    ScratchDir scratch;
    const fs::path root = MakeBackupTree(fs::path(PathToBytes(scratch / "backup")));
    const WalkSeen alone = WalkWith(root.string(), nullptr);

    // Byte order of the whole paths, every file once, each with the index of its folder.
    EXPECT_TRUE(std::is_sorted(alone.files.begin(), alone.files.end()));
    EXPECT_EQ(12u * 6 * 3 + 2, alone.files.size());  // the link counts as a file
    EXPECT_EQ(alone.files.size(), alone.count);
    for (size_t i = 0; i < alone.files.size(); ++i) {
        const std::string folder(engine::ParentOf(alone.files[i]));
        const long index = alone.folderIndexes[i];
        EXPECT_EQ(folder, index < 0 ? std::string() : alone.folders.at(size_t(index))) << alone.files[i];
    }
    EXPECT_TRUE(std::find(alone.files.begin(), alone.files.end(), "/t3/.brisvane-0123456789ab") ==
                alone.files.end());
    EXPECT_FALSE(fs::exists(root / "t3/.brisvane-0123456789ab"));
    EXPECT_EQ(12u * (1 + 6 * 2 + 1), alone.folders.size());
    for (size_t i = 0; i < alone.folders.size(); ++i) {
        const std::string parent(engine::ParentOf(alone.folders[i]));
        if (!parent.empty()) {
            const auto at = std::find(alone.folders.begin(), alone.folders.end(), parent);
            EXPECT_LT(size_t(at - alone.folders.begin()), i) << alone.folders[i];
        }
    }
}

// A folder that cannot be read is still a folder of the backup; the guarded one (the source
// folder inside the backup folder) is not. Root reads every folder: the walk is made by an
// unprivileged user in a child process.
TEST(BackupWalkTest, GuardedFolderIsLeftOutAndAnUnreadableOneListed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    ScratchDir scratch;
    const fs::path root = fs::path(PathToBytes(scratch / "backup"));
    Touch(root / "a/f");
    Touch(root / "locked/secret");
    Touch(root / "src/inside/g");
    Touch(root / "z/h");
    GiveToNobody(scratch / "backup");
    struct stat st;
    ASSERT_EQ(0, stat((root / "src").c_str(), &st));
    const FileId guard{st.st_dev, st.st_ino};
    // 0: as expected; 1: the files differ; 2: the folders differ.
    const int outcome = RunAsNobody([&] {
        if (chmod((root / "locked").c_str(), 0) != 0)
            return 3;
        const WalkSeen seen = WalkWith(root.string(), &guard);
        if (seen.files != std::vector<std::string>({"/a/f", "/z/h"}))
            return 1;
        return seen.folders == std::vector<std::string>({"/a", "/locked", "/z"}) ? 0 : 2;
    });
    EXPECT_EQ(0, outcome);
    ASSERT_EQ(0, chmod((root / "locked").c_str(), 0755));
}

TEST(BackupWalkTest, ACancelEndsTheWalk)
{
    ScratchDir scratch;
    const fs::path root = MakeBackupTree(fs::path(PathToBytes(scratch / "backup")));
    engine::CancelToken cancel;
    size_t visited = 0;
    const WalkSeen seen = WalkWith(root.string(), nullptr, &cancel, [&] {
        if (++visited == 10)
            cancel.Request();
    });
    EXPECT_EQ(10u, seen.files.size());
    EXPECT_LT(seen.folders.size(), 12u * (1 + 6 * 2 + 1));
}

}  // namespace
