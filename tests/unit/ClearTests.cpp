// The clearing phase on real folders: which backup files and subfolders go, which stay, and
// how they are counted.
#include "EngineTestKit.h"

#include "engine/ClearBackupFolder.h"
#include "engine/ExclusionMasks.h"
#include "engine/MirrorTask.h"
#include "engine/OrphanRecord.h"
#include "engine/PathText.h"
#include "engine/TaskRun.h"
#include "engine/TaskScope.h"
#include "settings/SettingsKeys.h"
#include "text/Texts.h"

#include <filesystem>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void MakeFolder(const wxString& path)
{
    fs::create_directories(fs::path(path.utf8_string()));
}

// Writes the orphan record of the backup folder as a run would have left it.
void WriteRecord(const wxString& backupFolder, const std::map<std::string, std::int64_t>& entries)
{
    WriteFile(backupFolder + "/" + engine::OrphanRecord::FileName, engine::OrphanRecord::Encode(entries));
}

// The file step against an exact cutoff, so the boundary can be tested to the second: the
// age counts from when the file was first found orphaned, not from the copy's own time.
struct CutoffCase {
    const char* name;
    std::int64_t offset;  // first found orphaned, minus the cutoff
    bool removed;
};

class ClearCutoff : public EngineTest, public ::testing::WithParamInterface<CutoffCase> {};

TEST_P(ClearCutoff, RemovesFilesFirstFoundOrphanedAtOrBeforeTheCutoff)
{
    const std::int64_t cutoff = Now() - 30 * Day;
    WriteFile(Src("kept.txt"), "k");
    WriteFile(Dest("kept.txt"), "k");
    WriteFile(Dest("orphan.txt"), "o");
    SetMTime(Dest("orphan.txt"), cutoff - 300 * Day);  // the copy's age plays no part
    WriteRecord(Dest(), {{"/orphan.txt", cutoff + GetParam().offset}, {"/kept.txt", cutoff - Day}});
    engine::ListSourceFolder(Src(), listing);
    engine::TaskScope scope(observer, cancel, 0, 0, false);
    engine::TaskSpec backupTask;
    backupTask.backupPath = PathToBytes(Dest());
    const std::string sourceBytes = PathToBytes(Src());
    engine::TaskResult result;
    engine::TaskRun run(scope, backupTask, sourceBytes, listing, result);
    run.masks = engine::ExclusionMasks(defaults::ExcludeText);
    run.clock.now = Now();
    run.clock.cutoff = cutoff;
    const engine::RunCounters& counters = result.counters;

    EXPECT_EQ(engine::Outcome::Done, engine::ClearBackupFolder(run));

    EXPECT_EQ(!GetParam().removed, PathExists(Dest("orphan.txt")));
    EXPECT_TRUE(PathExists(Dest("kept.txt")));
    EXPECT_EQ(GetParam().removed ? 1 : 0, counters.deleted);
    EXPECT_EQ(0, counters.errors);
    // Removed files and files that came back leave the record; waiting ones keep their time.
    std::map<std::string, std::int64_t> expected;
    if (!GetParam().removed)
        expected["/orphan.txt"] = cutoff + GetParam().offset;
    EXPECT_EQ(expected, engine::OrphanRecord::Decode(ReadFile(Dest(engine::OrphanRecord::FileName))));
}

INSTANTIATE_TEST_SUITE_P(Table, ClearCutoff,
                         ::testing::Values(CutoffCase{"LongBefore", -30 * Day, true},
                                           CutoffCase{"OneSecondBefore", -1, true},
                                           CutoffCase{"AtTheCutoff", 0, true},
                                           CutoffCase{"OneSecondAfter", 1, false},
                                           CutoffCase{"After", 20 * Day, false}),
                         [](const ::testing::TestParamInfo<CutoffCase>& param) { return std::string(param.param.name); });

// The clearing age as a task setting: days before the start of the task, counted from the
// run that first found the file without its source. Ages the clock cannot reach back to,
// and negative ones, mean "not yet", never "at once".
struct AgeCase {
    const char* name;
    long clearDays;
    std::int64_t orphanedFor;  // seconds since first found orphaned; -1: not recorded yet
    bool removed;
};

class ClearAge : public EngineTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(ClearAge, RemovesFilesOrphanedForLongEnough)
{
    const AgeCase& c = GetParam();
    WriteFile(Src("kept.txt"), "k");
    WriteFile(Dest("gone.txt"), "g");
    SetMTime(Dest("gone.txt"), 1);  // a copy as old as the clock
    if (c.orphanedFor >= 0)
        WriteRecord(Dest(), {{"/gone.txt", Now() - c.orphanedFor}});
    EngineTaskOptions options;
    options.clear = true;
    options.clearDays = c.clearDays;
    SetTask(options);

    RunTask();

    EXPECT_EQ(!c.removed, PathExists(Dest("gone.txt")));
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(c.removed ? 1 : 0, counts.deleted);
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ(0, counts.errors);
}

constexpr std::int64_t FirstRunOfTheClock = Day * 365 * 56;  // about as long ago as 1970

INSTANTIATE_TEST_SUITE_P(
    Table, ClearAge,
    ::testing::Values(AgeCase{"SixtyDaysOfThirty", 30, 60 * Day, true},
                      AgeCase{"TenDaysOfThirty", 30, 10 * Day, false},
                      AgeCase{"OldCopyNewlyOrphanedOfThirty", 30, -1, false},
                      AgeCase{"NewlyOrphanedOfZero", 0, -1, true},
                      AgeCase{"OneSecondOfZero", 0, 1, true},
                      AgeCase{"TwoToThe31", 2147483648L, FirstRunOfTheClock, false},
                      AgeCase{"TwoToThe32LessOne", 4294967295L, FirstRunOfTheClock, false},
                      AgeCase{"TwoToThe32", 4294967296L, FirstRunOfTheClock, false},
                      AgeCase{"LongMax", 9223372036854775807L, FirstRunOfTheClock, false},
                      AgeCase{"MinusOne", -1, FirstRunOfTheClock, false},
                      AgeCase{"LongMin", -9223372036854775807L - 1, FirstRunOfTheClock, false}),
    [](const ::testing::TestParamInfo<AgeCase>& param) { return std::string(param.param.name); });

TEST(ClearingCutoffTest, CalendarDaysBackOrNoneBeyondTheClock)
{
    const wxDateTime start(14, wxDateTime::Dec, 2026, 10, 30, 0);
    const std::int64_t startSeconds = std::int64_t(start.GetTicks());
    EXPECT_EQ(std::optional<std::int64_t>(startSeconds), engine::ClearingCutoff(start, 0));
    EXPECT_EQ(std::optional<std::int64_t>(std::int64_t(wxDateTime(14, wxDateTime::Nov, 2026, 10, 30, 0).GetTicks())),
              engine::ClearingCutoff(start, 30));
    // 1 January 1970 at 10:30 local time is the furthest the clock reaches back.
    const long toEpochDay = long((start.GetDateOnly() - wxDateTime(1, wxDateTime::Jan, 1970).GetDateOnly()).GetDays());
    const std::optional<std::int64_t> epochDay = engine::ClearingCutoff(start, toEpochDay);
    ASSERT_TRUE(epochDay.has_value());
    EXPECT_LT(*epochDay, Day);
    for (const long days : {toEpochDay + 1, 2147483647L, 2147483648L, 4294967295L, 4294967296L,
                            9223372036854775807L, -1L, -9223372036854775807L - 1})
        EXPECT_EQ(std::nullopt, engine::ClearingCutoff(start, days)) << days;
}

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

// The exclusion switch rules clearing too: with it off nothing counts as excluded, so what
// the copy phase copied stays; with it on, a copy of an excluded file is an orphan.
TEST_F(Clearing, ExcludedCopiesGoOnlyWithExclusionOn)
{
    WriteFile(Src("Backup plan.txt"), "b");
    MakeOld(Src("Backup plan.txt"));
    for (const bool exclude : {false, true}) {
        EngineTaskOptions options = task;
        options.exclude = exclude;
        SetTask(options);
        RunTask();
        const engine::RunCounters counts = StoredCounts();
        // Off: copied and kept. On (after that): not copied, the old copy cleared.
        EXPECT_EQ(exclude ? 0 : 1, counts.copied) << exclude;
        EXPECT_EQ(exclude ? 1 : 0, counts.deleted) << exclude;
        EXPECT_EQ(!exclude, PathExists(Dest("Backup plan.txt"))) << exclude;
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

// A document truncated to nothing (a crash, a full disk) is not copied, and its last good
// copy stays while the file exists; the same for a file replaced by something not regular.
TEST_F(Clearing, CopyOfAFileThatBecameEmptyOrSpecialStays)
{
    WriteFile(Src("a.txt"), "");
    WriteFile(Dest("a.txt"), "old content");
    MakeOld(Dest("a.txt"));
    ASSERT_EQ(0, mkfifo(Src("fifo").utf8_str(), 0644));
    WriteFile(Dest("fifo"), "was a file");
    MakeOld(Dest("fifo"));
    WriteFile(Src("b.txt"), "b");
    for (int run = 0; run < 2; ++run) {
        RunTask();
        EXPECT_EQ("old content", ReadFile(Dest("a.txt"))) << run;
        EXPECT_EQ("was a file", ReadFile(Dest("fifo"))) << run;
        EXPECT_EQ(0, StoredCounts().deleted) << run;
        EXPECT_EQ(0, StoredCounts().errors) << run;
    }
    // Once the file is gone, the copy is an orphan like any other.
    ASSERT_EQ(0, unlink(Src("a.txt").utf8_str()));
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
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(5, counts.deleted);
    EXPECT_EQ(0, counts.errors);
    EXPECT_NE(view.shown.end(),
              std::find(view.shown.begin(), view.shown.end(), ClearingSubfoldersTitle(Dest(), 6) + " 100%"));
}

// Folders are walked with "s.b" before "s" (as "s/..." sorts after "s.b") but cleared in byte
// order: what the walk noted about each folder stays with that folder.
TEST_F(Clearing, FoldersWalkedOutOfByteOrderKeepTheirOwnState)
{
    for (const char* kept : {"s/f.txt", "s.b/g.txt", "u/v.w/h.txt"}) {
        WriteFile(Src(kept), "k");
        WriteFile(Dest(kept), "k");
    }
    RunTask();  // the copies get their times
    for (const char* gone : {"r", "r.b", "s.b/x", "s/x", "s-", "t", "u/v", "u/v.a"})
        MakeFolder(Dest(gone));
    RunTask();
    EXPECT_EQ(std::vector<std::string>({"s.b/", "s.b/g.txt", "s/", "s/f.txt", "u/", "u/v.w/", "u/v.w/h.txt"}),
              TreeOf(Dest()));
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(8, counts.deleted);
    EXPECT_EQ(0, counts.errors);
}

// A folder gone from the source that still holds a file waiting out its days, at any depth
// and hidden or not, stays and is no error, run after run; an empty folder beside it goes.
struct WaitingFolderCase {
    const char* name;
    const char* waiting;  // below the backup folder
    std::vector<std::string> tree;  // besides the orphan record
};

class ClearWaitingFolder : public EngineTest, public ::testing::WithParamInterface<WaitingFolderCase> {};

TEST_P(ClearWaitingFolder, StaysWithoutAnError)
{
    const WaitingFolderCase& c = GetParam();
    EngineTaskOptions options = ClearingNow();
    options.clearDays = 30;
    SetTask(options);
    WriteFile(Src("a.txt"), "a");
    WriteFile(Dest(c.waiting), "w");
    MakeFolder(Dest("gone/empty"));
    for (int run = 0; run < 2; ++run) {
        RunTask();
        const engine::RunCounters counts = StoredCounts();
        EXPECT_EQ(run == 0 ? 1 : 0, counts.deleted) << run;  // gone/empty, the first time
        EXPECT_EQ(0, counts.errors) << run;
        EXPECT_TRUE(observer.errors.empty()) << run;
        std::vector<std::string> tree = c.tree;
        tree.insert(tree.begin(), engine::OrphanRecord::FileName);
        EXPECT_EQ(tree, TreeOf(Dest())) << run;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClearWaitingFolder,
    ::testing::Values(
        WaitingFolderCase{"TwoLevelsDown", "gone/deeper/old.txt", {"a.txt", "gone/", "gone/deeper/", "gone/deeper/old.txt"}},
        WaitingFolderCase{"DirectlyIn", "gone/old.txt", {"a.txt", "gone/", "gone/old.txt"}},
        WaitingFolderCase{"HiddenFile", "gone/.Thumbs.db", {"a.txt", "gone/", "gone/.Thumbs.db"}},
        WaitingFolderCase{"HiddenFolderDeepDown", "gone/.cache/x/y/z.txt",
                          {"a.txt", "gone/", "gone/.cache/", "gone/.cache/x/", "gone/.cache/x/y/", "gone/.cache/x/y/z.txt"}}),
    [](const ::testing::TestParamInfo<WaitingFolderCase>& param) { return std::string(param.param.name); });

// The backup drive goes away between copying and clearing: the clearing that could not be
// done is said, naming the backup folder, and nothing is deleted.
TEST_F(Clearing, BackupFolderGoneBeforeClearingIsSaid)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Dest("old.txt"), "o");
    const wxString away = scratch / "away";
    observer.cancelWhen = [this, away](const engine::Progress& p) {
        if (p.phase == engine::Phase::PreparingClear)
            std::filesystem::rename(Dest().utf8_string(), away.utf8_string());
        return false;
    };
    RunTask();
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(1, counts.errors);
    ASSERT_EQ(1u, observer.errors.size());
    EXPECT_EQ(engine::ErrorKind::BackupGoneNotCleared, observer.errors[0].kind);
    EXPECT_EQ(PathToBytes(Dest()), observer.errors[0].path);
    EXPECT_EQ(std::vector<std::string>({"a.txt", "old.txt"}), TreeOf(away));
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
