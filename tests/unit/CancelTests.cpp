// A cancel in every phase of a task: the listing of the source, the copy of one large file,
// and the clearing. The run ends there, the old backup copy stays whole and no temporary
// file is left.
#include "EngineTestKit.h"

#include "platform/FileCopy.h"
#include "platform/FileOps.h"
#include "platform/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr off_t LargeFileBytes = off_t(256) << 20;

// A file of `bytes` bytes of data (no holes, so every byte is copied).
void WriteLargeFile(const wxString& path, off_t bytes)
{
    const int fd = open(path.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    const std::string block(1 << 20, 'd');
    for (off_t done = 0; done < bytes; done += off_t(block.size()))
        ASSERT_EQ(ssize_t(block.size()), write(fd, block.data(), block.size()));
    close(fd);
}

using CancelTest = EngineTest;

// The file layer asks between chunks: stopped after three, the copy is abandoned mid-file.
TEST_F(CancelTest, ACopyCancelledBetweenChunksLeavesTheOldCopyAndNoTemporaryFile)
{
    const off_t bytes = 8 * CancelCheckBytes;
    WriteLargeFile(Src("big.bin"), bytes);
    WriteFile(Dest("big.bin"), "old copy");
    const int dirFd = open(Dest().utf8_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dirFd, 0);
    int asked = 0;
    int error = 0;

    const bool copied = CopyRegularFile(Src("big.bin").utf8_str(), dirFd, "big.bin", error, [&] { return ++asked > 3; });
    close(dirFd);

    EXPECT_FALSE(copied);
    EXPECT_EQ(ECANCELED, error);
    EXPECT_EQ(4, asked);
    EXPECT_LT(off_t(asked) * CancelCheckBytes, bytes);  // stopped well inside the file
    EXPECT_EQ("old copy", ReadFile(Dest("big.bin")));
    EXPECT_EQ(std::vector<std::string>({"big.bin"}), TreeOf(Dest()));
}

// A cancel that comes while the engine is at a large file: the copy has begun (its temporary
// file exists) and stops at its first check; the run ends there, the old copy stays and a
// cancelled copy is no failure. (Where between chunks it stops is the file layer's test above.)
TEST_F(CancelTest, ACancelAtALargeFileEndsTheRunInsideItsCopy)
{
    WriteLargeFile(Src("big.bin"), LargeFileBytes);
    WriteFile(Src("next.txt"), "next");
    WriteFile(Dest("big.bin"), "old copy");
    const std::int64_t oldTime = Now() - 9 * Day;  // taken once: the clock may pass a second meanwhile
    SetMTime(Dest("big.bin"), oldTime);
    SetTask(EngineTaskOptions());
    observer.cancelWhen = [](const engine::Progress& p) { return p.phase == engine::Phase::Copying && p.item == 0; };

    EXPECT_TRUE(RunTask());

    EXPECT_EQ("old copy", ReadFile(Dest("big.bin")));
    EXPECT_EQ(oldTime, MTime(Dest("big.bin")));
    EXPECT_EQ(std::vector<std::string>({"big.bin"}), TreeOf(Dest()));  // next.txt not begun, nothing left
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(0, counts.copied);
    EXPECT_EQ(0, counts.errors);
    EXPECT_TRUE(observer.errors.empty());
}

// Where a run is cancelled, and what each phase leaves: nothing is judged on half a listing.
struct PhaseCase {
    const char* name;
    engine::Phase phase;  // cancelled when this phase is first reported
    bool copied;          // the copy phase ran (else the task did nothing at all)
};

class CancelInPhase : public EngineTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(CancelInPhase, EndsTheRunThere)
{
    const PhaseCase& c = GetParam();
    for (int i = 0; i < 50; ++i)
        WriteFile(Src(wxString::Format("d%d/f%d.txt", i % 5, i)), "x");
    WriteFile(Dest("orphan.txt"), "old");
    SetMTime(Dest("orphan.txt"), Now() - 90 * Day);
    fs::create_directories(fs::path(Dest("gone/deeper").utf8_string()));
    SetTask(ClearingNow());
    observer.cancelWhen = [phase = c.phase](const engine::Progress& p) { return p.phase == phase; };

    EXPECT_TRUE(RunTask());

    ASSERT_NE(nullptr, LastResult());
    EXPECT_TRUE(LastResult()->cancelled);
    EXPECT_EQ(!c.copied, LastResult()->skipped);
    std::vector<std::string> expected = {"gone/", "gone/deeper/", "orphan.txt"};  // nothing cleared
    if (c.copied) {
        const std::vector<std::string> source = TreeOf(Src());
        expected.insert(expected.end(), source.begin(), source.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(expected, TreeOf(Dest()));
    EXPECT_TRUE(observer.progress.back().phase == c.phase) << "a later step was reported";
}

INSTANTIATE_TEST_SUITE_P(Table, CancelInPhase,
                         ::testing::Values(PhaseCase{"WhileListingTheSource", engine::Phase::Listing, false},
                                           PhaseCase{"WhileListingTheBackup", engine::Phase::PreparingClear, true}),
                         [](const ::testing::TestParamInfo<PhaseCase>& param) { return std::string(param.param.name); });

// The temporary files below `root`, at all depths.
int TemporaryFilesBelow(const wxString& root)
{
    int found = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root.utf8_string(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (IsTemporaryName(it->path().filename().string()))
            ++found;
    }
    return found;
}

// Four workers each copying a large file of its own folder when the cancel comes: every one
// stops, and no folder keeps a temporary file or a partial copy.
TEST_F(CancelTest, ACancelDuringAParallelCopyLeavesNoTemporaryFileAndNoPartialCopy)
{
    constexpr off_t Bytes = off_t(128) << 20;
    const std::vector<std::string> folders = {"a", "b", "c", "d"};
    for (const std::string& folder : folders) {
        // A folder's big file and its small ones fill one worker's share of the listing.
        fs::create_directories(Src(folder).utf8_string());
        WriteLargeFile(Src(folder + "/big.bin"), Bytes);
        for (int i = 0; i < 15; ++i)
            WriteFile(Src(wxString::Format("%s/s%02d.txt", folder, i)), "small");
    }
    SetTask(EngineTaskOptions());
    job.fileWorkers = 4;
    // Cancelled from outside once at least two copies are being written at the same time.
    std::atomic<bool> done{false};
    std::atomic<int> seenAtCancel{0};
    std::thread watcher([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done && std::chrono::steady_clock::now() < limit) {
            const int writing = TemporaryFilesBelow(Dest());
            if (writing >= 2) {
                seenAtCancel = writing;
                cancel.Request();
                return;
            }
            std::this_thread::yield();
        }
    });

    const bool cancelled = RunTask();
    done = true;
    watcher.join();

    ASSERT_GE(seenAtCancel, 2) << "the copies never overlapped";
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(0, TemporaryFilesBelow(Dest()));
    for (const std::string& relative : TreeOf(Dest())) {
        if (relative.back() == '/')
            continue;
        const wxString name = wxString::FromUTF8(relative);
        EXPECT_EQ(fs::file_size(Src(name).utf8_string()), fs::file_size(Dest(name).utf8_string())) << relative;
        EXPECT_EQ(MTime(Src(name)), MTime(Dest(name))) << relative;
    }
    EXPECT_LT(TreeOf(Dest()).size(), TreeOf(Src()).size()) << "the run went on to its end";
}

}  // namespace
