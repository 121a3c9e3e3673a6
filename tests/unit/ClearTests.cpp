// The clearing phase on real folders: which backup files and subfolders go, which stay, and
// how they are counted.
#include "EngineTestKit.h"

#include "engine/ClearBackupFolder.h"
#include "engine/ExclusionMasks.h"
#include "engine/PathText.h"
#include "engine/TaskScope.h"
#include "settings/SettingsKeys.h"
#include "text/Texts.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

void MakeFolder(const wxString& path)
{
    fs::create_directories(fs::path(path.utf8_string()));
}

// The file step against an exact cutoff, so the boundary can be tested to the second.
struct CutoffCase {
    const char* name;
    std::int64_t offset;  // backup file time minus the cutoff
    bool removed;
};

class ClearCutoff : public EngineTest, public ::testing::WithParamInterface<CutoffCase> {};

TEST_P(ClearCutoff, RemovesOnlyFilesStrictlyBeforeTheCutoff)
{
    const std::int64_t cutoff = Now() - 30 * Day;
    WriteFile(Src("kept.txt"), "k");
    WriteFile(Dest("kept.txt"), "k");
    SetMTime(Dest("kept.txt"), cutoff - Day);
    WriteFile(Dest("orphan.txt"), "o");
    SetMTime(Dest("orphan.txt"), cutoff + GetParam().offset);
    ListSourceFolder(Src(), listing);
    RunCounters counters;
    engine::TaskScope scope(observer, cancel, 0, 0, false);

    EXPECT_FALSE(ClearBackupFolder(scope, PathToBytes(Src()), PathToBytes(Dest()), listing,
                                   ExclusionMasks(defaults::ExcludeText), counters, cutoff));

    EXPECT_EQ(!GetParam().removed, PathExists(Dest("orphan.txt")));
    EXPECT_TRUE(PathExists(Dest("kept.txt")));
    EXPECT_EQ(GetParam().removed ? 1 : 0, counters.deleted);
    EXPECT_EQ(0, counters.errors);
}

INSTANTIATE_TEST_SUITE_P(Table, ClearCutoff,
                         ::testing::Values(CutoffCase{"LongBefore", -30 * Day, true},
                                           CutoffCase{"OneSecondBefore", -1, true},
                                           CutoffCase{"AtTheCutoff", 0, false},
                                           CutoffCase{"After", 20 * Day, false}),
                         [](const ::testing::TestParamInfo<CutoffCase>& param) { return std::string(param.param.name); });

// The clearing age as a task setting: days before the start of the task.
struct AgeCase {
    const char* name;
    long clearDays;
    std::int64_t age;  // seconds before now; negative: in the future
    bool removed;
};

class ClearAge : public EngineTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(ClearAge, RemovesFilesGoneFromTheSourceOnceOldEnough)
{
    WriteFile(Src("kept.txt"), "k");
    WriteFile(Dest("gone.txt"), "g");
    SetMTime(Dest("gone.txt"), Now() - GetParam().age);
    TaskOptions options;
    options.clear = true;
    options.clearDays = GetParam().clearDays;
    SetTask(options);

    RunTask();

    EXPECT_EQ(!GetParam().removed, PathExists(Dest("gone.txt")));
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(GetParam().removed ? 1 : 0, counts.deleted);
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ(0, counts.errors);
}

INSTANTIATE_TEST_SUITE_P(Table, ClearAge,
                         ::testing::Values(AgeCase{"SixtyDaysOfThirty", 30, 60 * Day, true},
                                           AgeCase{"TenDaysOfThirty", 30, 10 * Day, false},
                                           AgeCase{"OneSecondOfZero", 0, 1, true},
                                           AgeCase{"FutureOfZero", 0, -Day, false}),
                         [](const ::testing::TestParamInfo<AgeCase>& param) { return std::string(param.param.name); });

class Clearing : public EngineTest {
protected:
    void SetUp() override
    {
        SetTask(ClearingNow());
    }

    void MakeOld(const wxString& path) { SetMTime(path, Now() - 60 * Day); }
};

TEST_F(Clearing, ShowsItsStepsAndCounts)
{
    WriteFile(Src("a.txt"), "a");
    SetMTime(Src("a.txt"), Now() - Day);
    RunTask();
    EXPECT_NE(view.shown.end(), std::find(view.shown.begin(), view.shown.end(), PreparingClearMessage(Dest())));
    EXPECT_NE(view.shown.end(), std::find(view.shown.begin(), view.shown.end(), CheckingTitle(Dest(), 1) + " 100%"));
    EXPECT_EQ(0, view.busyDepth);
}

TEST_F(Clearing, ExcludedCopiesGoEvenWithExclusionOff)
{
    WriteFile(Src("a.bak"), "b");
    MakeOld(Src("a.bak"));
    for (const bool exclude : {true, false}) {
        TaskOptions options = task;
        options.exclude = exclude;
        SetTask(options);
        RunTask();
        const RunCounters counts = StoredCounts();
        // Off: copied, then cleared as excluded. On: not copied, nothing to clear.
        EXPECT_EQ(exclude ? 0 : 1, counts.copied) << exclude;
        EXPECT_EQ(exclude ? 0 : 1, counts.deleted) << exclude;
        EXPECT_FALSE(PathExists(Dest("a.bak"))) << exclude;
    }
}

TEST_F(Clearing, CaseOnlyDifferenceHasNoCounterpart)
{
    WriteFile(Src("Report.txt"), "r");
    MakeOld(Src("Report.txt"));
    WriteFile(Dest("report.txt"), "old");
    MakeOld(Dest("report.txt"));
    RunTask();
    EXPECT_EQ(std::vector<std::string>({"Report.txt"}), TreeOf(Dest()));
    EXPECT_EQ(1, StoredCounts().deleted);
}

TEST_F(Clearing, CopyOfAFileThatBecameEmptyGoes)
{
    WriteFile(Src("a.txt"), "");
    WriteFile(Dest("a.txt"), "old content");
    MakeOld(Dest("a.txt"));
    WriteFile(Src("b.txt"), "b");
    RunTask();
    EXPECT_FALSE(PathExists(Dest("a.txt")));
    EXPECT_EQ(1, StoredCounts().deleted);
}

TEST_F(Clearing, EmptySubfoldersGoneFromTheSourceGoDeepestFirst)
{
    WriteFile(Src("a.txt"), "a");
    MakeFolder(Src("keep"));
    MakeFolder(Dest("keep"));
    MakeFolder(Dest("gone/a/b"));
    MakeFolder(Dest("gone/x"));
    MakeFolder(Dest(".hiddenfolder"));

    RunTask();

    EXPECT_EQ(std::vector<std::string>({"a.txt", "keep/"}), TreeOf(Dest()));
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(5, counts.deleted);
    EXPECT_EQ(0, counts.errors);
    EXPECT_NE(view.shown.end(),
              std::find(view.shown.begin(), view.shown.end(), ClearingSubfoldersTitle(Dest(), 6) + " 100%"));
}

// Hidden files are not seen by the files-only check: the folder looks empty, its removal
// fails and counts as an error on every run until the file itself is old enough.
TEST_F(Clearing, FolderWithOnlyAYoungHiddenFileCountsAnErrorEachRun)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Dest("gone/.Thumbs.db"), "t");
    SetMTime(Dest("gone/.Thumbs.db"), Now() + Day);
    WriteFile(Dest("gone2/young.txt"), "y");
    SetMTime(Dest("gone2/young.txt"), Now() + Day);
    for (int run = 0; run < 2; ++run) {
        RunTask();
        const RunCounters counts = StoredCounts();
        EXPECT_EQ(0, counts.deleted) << run;
        EXPECT_EQ(1, counts.errors) << run;
        EXPECT_TRUE(PathExists(Dest("gone/.Thumbs.db"))) << run;
        EXPECT_TRUE(PathExists(Dest("gone2/young.txt"))) << run;
    }
}

TEST_F(Clearing, FolderHoldingAKeptFileDeeperCountsAnError)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Dest("gone/sub/young.txt"), "y");
    SetMTime(Dest("gone/sub/young.txt"), Now() + Day);
    RunTask();
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(1, counts.errors);  // "gone"; "gone/sub" holds a visible file and is not tried
    EXPECT_TRUE(PathExists(Dest("gone/sub/young.txt")));
}

TEST_F(Clearing, ReadOnlyCopiesAreRemoved)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Dest("ro.txt"), "r");
    ASSERT_EQ(0, chmod(Dest("ro.txt").utf8_str(), 0444));
    MakeOld(Dest("ro.txt"));
    RunTask();
    EXPECT_FALSE(PathExists(Dest("ro.txt")));
    EXPECT_EQ(1, StoredCounts().deleted);
}

TEST_F(Clearing, CancelDuringFilesSkipsSubfolders)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Dest("gone/x.txt"), "x");
    MakeOld(Dest("gone/x.txt"));
    MakeFolder(Dest("empty"));
    // Cancelled while the first backup file is reported: the second is not looked at.
    observer.cancelWhen = [](const engine::Progress& p) {
        return p.phase == engine::Phase::ClearingFiles && p.item == 0;
    };
    EXPECT_TRUE(RunTask());
    EXPECT_TRUE(PathExists(Dest("empty")));
    EXPECT_TRUE(PathExists(Dest("gone/x.txt")));
    EXPECT_EQ(1, StoredCounts().copied);
}

}  // namespace
