// A cancel in every phase of a task: the listing of the source, the copy of one large file,
// and the clearing. The run ends there, the old backup copy stays whole and no temporary
// file is left.
#include "EngineTestKit.h"

#include "platform/FileCopy.h"
#include "platform/FileOps.h"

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

// The entries of `folder` whose names begin like the copy's temporary files.
std::vector<std::string> TemporaryFiles(const wxString& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(folder.utf8_string()), ec)) {
        if (entry.path().filename().string().rfind(".brisvane-", 0) == 0)
            found.push_back(entry.path().filename().string());
    }
    return found;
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

// A cancel from another thread while the engine copies a large file: it is seen between
// chunks, long before the copy would have ended.
TEST_F(CancelTest, ACancelFromAnotherThreadStopsTheRunInsideALargeCopy)
{
    WriteLargeFile(Src("big.bin"), LargeFileBytes);
    WriteFile(Src("next.txt"), "next");
    WriteFile(Dest("big.bin"), "old copy");
    SetMTime(Dest("big.bin"), Now() - 9 * Day);
    SetTask(TaskOptions());
    std::atomic<bool> sawTemporaryFile{false};
    std::atomic<bool> stop{false};
    std::thread canceller([&] {
        // Bounded: gives up once the run is over or after a long while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            if (!TemporaryFiles(Dest()).empty()) {
                sawTemporaryFile = true;
                cancel.Request();
                return;
            }
            std::this_thread::yield();
        }
    });

    const bool cancelled = RunTask();
    stop = true;
    canceller.join();

    ASSERT_TRUE(sawTemporaryFile);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ("old copy", ReadFile(Dest("big.bin")));
    EXPECT_EQ(Now() - 9 * Day, MTime(Dest("big.bin")));
    EXPECT_EQ(std::vector<std::string>({"big.bin"}), TreeOf(Dest()));  // next.txt not begun, nothing left
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(0, counts.copied);
    EXPECT_EQ(0, counts.errors);  // a cancelled copy is no failure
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

}  // namespace
