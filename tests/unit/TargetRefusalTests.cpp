// What a backup drive cannot store: permissions it refuses leave the copy standing and are
// said once in the task's summary; times it refuses fail the copy; names and sizes it refuses
// give one error each in plain words, leave no temporary file, and the other files go on.
#include "EngineTestKit.h"
#include "RefusingDrive.h"

#include "engine/PathText.h"
#include "engine/TargetRefusal.h"
#include "platform/TemporaryFiles.h"
#include "text/Language.h"
#include "text/RunTexts.h"

#include <cerrno>
#include <csignal>
#include <filesystem>

#include <wx/intl.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using engine::TargetRefusal;

struct RefusalCase {
    const char* name;
    int error;
    CopyStep step;
    const char* file;
    std::uint64_t size;
    TargetRefusal expected;
};

class RefusalOfCase : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalOfCase, SaysARefusalOnlyWhereTheDriveRefused)
{
    const RefusalCase& c = GetParam();
    EXPECT_EQ(c.expected, engine::RefusalOf(c.error, c.step, c.file, c.size));
}

constexpr std::uint64_t Small = 1000;
constexpr std::uint64_t FiveGiB = std::uint64_t(5) << 30;

INSTANTIATE_TEST_SUITE_P(
    Table, RefusalOfCase,
    ::testing::Values(
        // Names: NTFS says EINVAL, exFAT ENOENT, vfat EPERM or EINVAL, a UTF-8-only drive EILSEQ.
        RefusalCase{"ColonOnNtfs", EINVAL, CopyStep::Rename, "a:b.txt", Small, TargetRefusal::NameNotAllowed},
        RefusalCase{"QuestionMarkOnExfat", ENOENT, CopyStep::Rename, "why?.txt", Small, TargetRefusal::NameNotAllowed},
        RefusalCase{"TrailingDotOnVfat", EPERM, CopyStep::Rename, "notes.", Small, TargetRefusal::NameNotAllowed},
        RefusalCase{"TrailingSpace", EINVAL, CopyStep::Rename, "notes ", Small, TargetRefusal::NameNotAllowed},
        RefusalCase{"DeviceName", EINVAL, CopyStep::Rename, "con.txt", Small, TargetRefusal::NameNotAllowed},
        RefusalCase{"BadEncoding", EILSEQ, CopyStep::Rename, "caf\xe9", Small, TargetRefusal::NameNotAllowed},
        RefusalCase{"TooLongName", ENAMETOOLONG, CopyStep::Rename, "long", Small, TargetRefusal::NameTooLong},
        // Sizes: EFBIG anywhere on the destination; EPERM or EINVAL only past FAT's limit.
        RefusalCase{"TooBigWrite", EFBIG, CopyStep::Content, "big.iso", FiveGiB, TargetRefusal::TooLarge},
        RefusalCase{"FatPastFourGiB", EPERM, CopyStep::Content, "big.iso", FiveGiB, TargetRefusal::TooLarge},
        // Genuine other failures keep the system's words.
        RefusalCase{"FolderGoneUnderAPlainName", ENOENT, CopyStep::Rename, "plain.txt", Small, TargetRefusal::None},
        RefusalCase{"NoPermissionForAPlainName", EPERM, CopyStep::Rename, "plain.txt", Small, TargetRefusal::None},
        RefusalCase{"SourceGoneUnderAnOddName", ENOENT, CopyStep::OpenSource, "a:b.txt", Small, TargetRefusal::None},
        RefusalCase{"TemporaryNotCreated", EINVAL, CopyStep::CreateTemporary, "a:b.txt", Small, TargetRefusal::None},
        RefusalCase{"SmallFileNotWritten", EPERM, CopyStep::Content, "a.txt", Small, TargetRefusal::None},
        RefusalCase{"JustUnderFourGiB", EPERM, CopyStep::Content, "a.bin", engine::LargestFatFile, TargetRefusal::None},
        RefusalCase{"DiskFull", ENOSPC, CopyStep::Content, "big.iso", FiveGiB, TargetRefusal::None},
        RefusalCase{"ReadError", EIO, CopyStep::Content, "a:b.txt", Small, TargetRefusal::None}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST(TargetRefusal, FolderNamesTheDriveRefusesAreSaidOnlyForSuchNames)
{
    EXPECT_EQ(TargetRefusal::NameNotAllowed, engine::FolderRefusalOf(EINVAL, "/photos/2024: summer/raw"));
    EXPECT_EQ(TargetRefusal::NameNotAllowed, engine::FolderRefusalOf(ENOENT, "/old./x"));
    EXPECT_EQ(TargetRefusal::NameTooLong, engine::FolderRefusalOf(ENAMETOOLONG, "/a"));
    EXPECT_EQ(TargetRefusal::None, engine::FolderRefusalOf(ENOENT, "/photos/summer"));
    EXPECT_EQ(TargetRefusal::None, engine::FolderRefusalOf(EACCES, "/a:b"));
    EXPECT_EQ(TargetRefusal::None, engine::FolderRefusalOf(ENOENT, ""));
}

// One task's fixture for a test that needs one per round.
struct OneTask : EngineTest {
    void TestBody() override {}
};

// Writes `files` (names below the source) and makes the backup folder, so the drive can be marked.
void Prepare(EngineTest& t, std::initializer_list<const char*> files)
{
    for (const char* file : files)
        WriteFile(t.Src(file), std::string("content of ") + file);
    std::filesystem::create_directories(t.Dest().utf8_string());
}

bool HoldsTemporaryFile(const wxString& folder)
{
    for (const std::string& path : TreeOf(folder)) {
        if (IsTemporaryName(path.substr(path.rfind('/') + 1)))
            return true;
    }
    return false;
}

// Runs the task of `t` with its backup folder on a drive that refuses, with `error`, what
// `refused` stands for.
void RunRefused(EngineTest& t, int RefusingDrive::*refused, int error)
{
    RefusingDrive drive(t.Dest());
    drive.*refused = error;
    t.RunTask();
}

std::string ErrnoName(const ::testing::TestParamInfo<int>& param)
{
    switch (param.param) {
    case EPERM: return "EPERM";
    case ENOSYS: return "ENOSYS";
    case EOPNOTSUPP: return "EOPNOTSUPP";
    case EINVAL: return "EINVAL";
    case ENOENT: return "ENOENT";
    }
    return std::to_string(param.param);
}

class PermissionRefusal : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(PermissionRefusal, LeavesTheCopyAndSaysSoOnceInTheSummary)
{
    Prepare(*this, {"a.txt", "sub/b.txt"});
    SetMTime(Src("a.txt"), 1'600'000'000);
    SetTask(EngineTaskOptions());
    RunRefused(*this, &RefusingDrive::chmodError, GetParam());
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(2, counts.copied);
    EXPECT_EQ(0, counts.errors);
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_EQ("content of a.txt", ReadFile(Dest("a.txt")));
    EXPECT_EQ(1'600'000'000, MTime(Dest("a.txt")));
    EXPECT_FALSE(HoldsTemporaryFile(Dest()));
    ASSERT_NE(nullptr, LastResult());
    EXPECT_TRUE(LastResult()->permissionsNotKept);

    SetUiLanguage(wxLANGUAGE_ENGLISH);
    const wxString summary = TaskEndText(*LastResult(), Src());
    EXPECT_TRUE(summary.StartsWith("This drive does not keep permissions. 2 copied")) << summary;
    const std::string text = summary.utf8_string();
    EXPECT_EQ(std::string::npos, text.find("permissions", text.find("permissions") + 1)) << "said once: " << text;

    // A drive that keeps them says nothing.
    RunTask();
    ASSERT_NE(nullptr, LastResult());
    EXPECT_FALSE(LastResult()->permissionsNotKept);
}

INSTANTIATE_TEST_SUITE_P(Errors, PermissionRefusal, ::testing::Values(EPERM, ENOSYS, EOPNOTSUPP), ErrnoName);

// A permission change that fails for another reason, and a time the drive will not take (the
// next run would copy the file again), fail the copy and leave nothing behind.
TEST(TargetRefusal, RefusedTimesOrOtherPermissionFailuresFailTheCopy)
{
    for (const bool times : {true, false}) {
        SCOPED_TRACE(times ? "times" : "permissions");
        OneTask t;
        Prepare(t, {"a.txt"});
        t.SetTask(EngineTaskOptions());
        RunRefused(t, times ? &RefusingDrive::timesError : &RefusingDrive::chmodError, times ? EPERM : EIO);
        EXPECT_EQ(0, t.StoredCounts().copied);
        EXPECT_EQ(1, t.StoredCounts().errors);
        ASSERT_EQ(1u, t.observer.errors.size());
        EXPECT_EQ(TargetRefusal::None, t.observer.errors[0].refusal);
        EXPECT_EQ(std::vector<std::string>(), TreeOf(t.Dest()));
        EXPECT_FALSE(t.LastResult()->permissionsNotKept);
    }
}

class NameRefusal : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(NameRefusal, OneErrorPerFileInPlainWordsAndTheOthersGoOn)
{
    Prepare(*this, {"a:b.txt", "notes.", "ok.txt"});
    SetTask(EngineTaskOptions());
    RunRefused(*this, &RefusingDrive::renameError, GetParam());
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ(2, counts.errors);
    EXPECT_EQ(std::vector<std::string>({"ok.txt"}), TreeOf(Dest()));  // no temporary file left
    ASSERT_EQ(2u, observer.errors.size());
    SetUiLanguage(wxLANGUAGE_ENGLISH);
    for (const engine::EngineError& error : observer.errors) {
        EXPECT_EQ(TargetRefusal::NameNotAllowed, error.refusal) << error.path;
        const wxString text = EngineErrorText(error);
        EXPECT_TRUE(text.Contains("(the drive does not allow this name)")) << text;
        EXPECT_TRUE(text.Contains(wxString::FromUTF8(error.path))) << text;
        EXPECT_FALSE(text.Contains("error ")) << "not in the driver's words: " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, NameRefusal, ::testing::Values(EINVAL, ENOENT, EPERM), ErrnoName);

// A file larger than the drive's file system takes (here a file size limit on the process,
// which the kernel enforces as such a file system does, with EFBIG): one error in plain words,
// no temporary file, and the smaller file is copied.
TEST(TargetRefusal, FileTooLargeForTheDriveIsOneErrorAndTheOthersGoOn)
{
    OneTask t;
    WriteFile(t.Src("big.bin"), std::string(256 * 1024, 'b'));
    WriteFile(t.Src("small.txt"), "s");
    std::filesystem::create_directories(t.Dest().utf8_string());
    t.SetTask(EngineTaskOptions());
    enum Fault { Fine = 0, Counts = 1, Kind = 2, Tree = 4 };
    const int faults = RunInChild(
        [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        [&t] {
            t.RunTask();
            int found = Fine;
            const engine::RunCounters counts = t.StoredCounts();
            if (counts.copied != 1 || counts.errors != 1)
                found |= Counts;
            if (t.observer.errors.size() != 1 || t.observer.errors[0].refusal != TargetRefusal::TooLarge ||
                t.observer.errors[0].path != PathToBytes(t.Src("big.bin")))
                found |= Kind;
            if (TreeOf(t.Dest()) != std::vector<std::string>({"small.txt"}))
                found |= Tree;
            return found;
        });
    EXPECT_EQ(int(Fine), faults) << "1: counts, 2: the error, 4: the backup tree";
}

}  // namespace
