// How a backup copy's time is compared with its source's on drives that keep times coarsely or
// in local time, and what the probe of a backup folder learns of an ordinary local folder.
#include "EngineTestKit.h"

#include "engine/PathText.h"
#include "engine/TargetTraits.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Times in this file are in nanoseconds, so 10 * Ms is a step of ten milliseconds.
constexpr std::int64_t Ms = 1000000;
constexpr std::int64_t Second = 1000 * Ms;

engine::TargetTraits Exact()
{
    return engine::TargetTraits();
}

// The two-second step and the local time act together: a copy may be off by the rounding, by a
// whole hour, or by both at once.
engine::TargetTraits Fat()
{
    engine::TargetTraits fat;
    fat.timeStepNs = 2 * Second;
    fat.localTime = true;
    fat.renameSetsTime = true;
    fat.foldsCase = true;
    return fat;
}

// localTime keeps its default here, so unlike on FAT a difference of one hour counts as a change.
engine::TargetTraits ExFat()
{
    engine::TargetTraits exfat;
    exfat.timeStepNs = 10 * Ms;
    exfat.foldsCase = true;
    return exfat;
}

engine::TargetTraits Share()
{
    engine::TargetTraits share;
    share.timeStepNs = Second;
    return share;
}

struct TimeCase {
    const char* name;
    // Called when the case runs, so each case compares with freshly built traits.
    engine::TargetTraits (*target)();
    std::int64_t sourceNs;  // since a whole second
    std::int64_t copyNs;    // the copy's time, relative to the same second
    bool same;
};

class TimeRule : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeRule, CopyTimeMatchesSourceAsTheDriveKeepsIt)
{
    const TimeCase& c = GetParam();
    // Rounding down to an even second has to move this time: an offset of -Second gives
    // 1700000000, the even second just below.
    constexpr std::int64_t base = 1700000001;  // an odd second
    // The offset is added before the split into seconds and nanoseconds. The sum, about 1.7e18,
    // fits 64 bits and stays positive even for offsets of minus an hour, so the remainder is never
    // negative, as a FileTime built from a negative offset alone would have it.
    auto at = [&](std::int64_t ns) {
        const std::int64_t total = base * Second + ns;
        return engine::FileTime{total / Second, long(total % Second)};
    };
    EXPECT_EQ(c.same, engine::SameFileTime(c.target(), at(c.sourceNs), at(c.copyNs)));
}

// Exact drives compare whole seconds: 100 ms and 900 ms match, while 900 ms and 1100 ms do not,
// though they are closer. On the coarse drives the difference must stay below the step, so exactly
// two seconds on FAT is already a change. FAT also forgives one hour either way: source +0.5 s
// against copy -3601 s is 3601.5 s apart, which leaves 1.5 s after the hour and matches, while
// 3603 s leaves 3 s and does not. The exFAT pair, 995 ms and 1003 ms, crosses a second but is only
// 8 ms apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeRule,
    ::testing::Values(
        TimeCase{"ExactSameSecondOtherFraction", Exact, 100 * Ms, 900 * Ms, true},
        TimeCase{"ExactNextSecond", Exact, 900 * Ms, Second + 100 * Ms, false},
        TimeCase{"ExactOneHourApart", Exact, 0, 3600 * Second, false},
        TimeCase{"FatRoundedDownToEvenSecond", Fat, 500 * Ms, -Second, true},
        TimeCase{"FatRoundedUp", Fat, 500 * Ms, 2 * Second - 500 * Ms, true},
        TimeCase{"FatTwoSecondsApart", Fat, 0, 2 * Second, false},
        TimeCase{"FatOneHourLater", Fat, 0, 3600 * Second, true},
        TimeCase{"FatOneHourEarlierAndRounded", Fat, 500 * Ms, -3600 * Second - Second, true},
        TimeCase{"FatTwoHours", Fat, 0, 7200 * Second, false},
        TimeCase{"FatAnHourAndThreeSeconds", Fat, 0, 3603 * Second, false},
        TimeCase{"ExFatWithinTenMs", ExFat, 995 * Ms, Second + 3 * Ms, true},
        TimeCase{"ExFatOneHourIsAChange", ExFat, 0, 3600 * Second, false},
        TimeCase{"ShareTruncatedToTheSecond", Share, 999 * Ms, 0, true},
        TimeCase{"ShareRoundedUpToTheSecond", Share, 600 * Ms, Second, true},
        TimeCase{"ShareTwoSecondsApart", Share, 0, 2 * Second, false}),
    [](const ::testing::TestParamInfo<TimeCase>& c) { return std::string(c.param.name); });

// Lists direct entries only, hidden ones included, so a forgotten probe file would show. The order
// of directory_iterator is unspecified; the callers expect at most one name, so they need no
// sorting.
std::vector<std::string> NamesIn(const wxString& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.utf8_string()))
        names.push_back(entry.path().filename().string());
    return names;
}

class TargetProbe : public EngineTest {};

// Holds only if the scratch folder lies on a file system with nanosecond times and case-sensitive
// names.
TEST_F(TargetProbe, LocalFolderKeepsExactTimesAndCaseAndLeavesNothing)
{
    const wxString folder = scratch / "local";
    ASSERT_TRUE(std::filesystem::create_directories(folder.utf8_string()));
    WriteFile(folder + "/kept.txt", "x");
    const engine::TargetTraits traits = engine::ProbeBackupFolder(PathToBytes(folder));
    EXPECT_EQ(1, traits.timeStepNs);
    EXPECT_FALSE(traits.localTime);
    EXPECT_FALSE(traits.renameSetsTime);
    EXPECT_FALSE(traits.foldsCase);
    // The file that was there before must survive, and nothing of the probe's own may stay beside
    // it.
    EXPECT_EQ(std::vector<std::string>{"kept.txt"}, NamesIn(folder));
}

TEST_F(TargetProbe, ProbeLeftByAKilledRunIsReplacedAndRemoved)
{
    const wxString folder = scratch / "local";
    ASSERT_TRUE(std::filesystem::create_directories(folder.utf8_string()));
    // Both files exist before the probe starts. The step of 1 shows that they do not keep it from
    // measuring, and the empty folder that it removes them both.
    WriteFile(folder + "/.brisvane-7e57ab1eca5e", "left");
    WriteFile(folder + "/.brisvane-7e57ab1eca5f", "left");
    EXPECT_EQ(1, engine::ProbeBackupFolder(PathToBytes(folder)).timeStepNs);
    EXPECT_TRUE(NamesIn(folder).empty());
}

TEST_F(TargetProbe, FolderThatCannotBeWrittenGivesExactComparison)
{
    // Without a folder to write in nothing can be measured, and the result is the same as the
    // default traits: the strictest comparison.
    const engine::TargetTraits missing = engine::ProbeBackupFolder(PathToBytes(scratch / "missing"));
    EXPECT_EQ(1, missing.timeStepNs);
    EXPECT_FALSE(missing.localTime);
    EXPECT_FALSE(missing.foldsCase);

    const wxString folder = scratch / "readonly";
    ASSERT_TRUE(std::filesystem::create_directories(folder.utf8_string()));
    ASSERT_EQ(0, chmod(folder.utf8_str(), 0555));
    // Root may write in spite of mode 0555, so the probe has to run without root's rights. The
    // lambda folds its checks into one number, 0 when all of them hold.
    const int result = RunAsNobody([&] {
        const engine::TargetTraits traits = engine::ProbeBackupFolder(PathToBytes(folder));
        return traits.timeStepNs == 1 && !traits.localTime && !traits.foldsCase ? 0 : 1;
    });
    EXPECT_EQ(0, result);
}

// Runs through the engine with the traits of a FAT drive standing in for the probe's findings.
engine::TargetTraits FakeFat(const std::string&)
{
    // The folder's path is ignored: every backup folder of the job counts as FAT, whatever drive
    // the scratch folder is on.
    return Fat();
}

struct RerunCase {
    const char* name;
    bool fatTarget;
    std::int64_t copyOffset;  // seconds between the backup copy's time and its source's
    bool otherSize;
    bool copied;
};

class RerunOnCoarseDrive : public EngineTest, public ::testing::WithParamInterface<RerunCase> {};

TEST_P(RerunOnCoarseDrive, UnchangedFilesAreNotCopiedAgain)
{
    const RerunCase& c = GetParam();
    if (c.fatTarget)
        job.machine.probeTarget = FakeFat;
    // Three days back, so that even a copy dated one hour later still lies in the past.
    const std::int64_t sourceTime = Now() - 3 * Day + 1;
    WriteFile(Src("a.txt"), "content");
    SetMTime(Src("a.txt"), sourceTime);
    // "old_con" has seven bytes like "content", so only the time can tell the two files apart;
    // "old content" has eleven and differs in size as well. The time is set after the write, which
    // would otherwise stamp the file with the present.
    WriteFile(Dest("a.txt"), c.otherSize ? "old content" : "old_con");
    SetMTime(Dest("a.txt"), sourceTime + c.copyOffset);
    SetTask(EngineTaskOptions());
    RunTask();
    EXPECT_EQ(c.copied ? 1 : 0, StoredCounts().copied);
    EXPECT_EQ(0, StoredCounts().errors);
    // The texts differ in every case, so the content shows whether the file was really replaced,
    // independently of the counter.
    EXPECT_EQ(c.copied ? "content" : (c.otherSize ? "old content" : "old_con"), ReadFile(Dest("a.txt")));
}

// An hour's difference is forgiven on FAT only while the sizes agree: FatOneHourOtherSize has the
// same times as FatOneHourLater and is copied all the same. Three seconds exceed FAT's two-second
// step, and one second is enough on an exact drive.
INSTANTIATE_TEST_SUITE_P(Cases, RerunOnCoarseDrive,
                         ::testing::Values(RerunCase{"ExactOneSecondLater", false, 1, false, true},
                                           RerunCase{"ExactOneHourLater", false, 3600, false, true},
                                           RerunCase{"FatOneSecondEarlier", true, -1, false, false},
                                           RerunCase{"FatOneHourLater", true, 3600, false, false},
                                           RerunCase{"FatOneHourEarlier", true, -3600, false, false},
                                           RerunCase{"FatOneHourOtherSize", true, 3600, true, true},
                                           RerunCase{"FatThreeSecondsLater", true, 3, false, true}),
                         [](const ::testing::TestParamInfo<RerunCase>& c) { return std::string(c.param.name); });

}  // namespace
