// The days of grace before clearing: counted from the run that first found a backup file
// without its source file, kept in the backup folder's orphan record.
#include "EngineTestKit.h"

#include "engine/OrphanRecord.h"
#include "platform/TemporaryFiles.h"

#include "engine/PathText.h"

#include <filesystem>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using Record = std::map<std::string, std::int64_t>;

class ClearingGrace : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTaskOptions options;
        options.clear = true;
        options.clearDays = 30;
        SetTask(options);
        WriteFile(Src("kept.txt"), "k");
    }

    wxString RecordPath() const { return Dest(engine::OrphanRecord::FileName); }
    Record ReadRecord() const { return engine::OrphanRecord::Decode(ReadFile(RecordPath())); }
    void WriteRecord(const Record& record) { WriteFile(RecordPath(), engine::OrphanRecord::Encode(record)); }
    void MakeFolder(const wxString& path) { std::filesystem::create_directories(path.utf8_string()); }

    // Moves every recorded time `seconds` into the past, as if that much time had passed.
    void LetTimePass(std::int64_t seconds)
    {
        Record record = ReadRecord();
        for (auto& entry : record)
            entry.second -= seconds;
        WriteRecord(record);
    }
};

// An old document deleted by mistake keeps its backup copy for the full number of days
// after it disappeared, however old the copy itself is.
TEST_F(ClearingGrace, DaysCountFromTheRunThatFoundTheFileGone)
{
    WriteFile(Src("report.txt"), "r");
    RunTask();
    SetMTime(Dest("report.txt"), Now() - 400 * Day);
    ASSERT_EQ(0, unlink(Src("report.txt").utf8_str()));

    const std::int64_t before = Now();
    RunTask();
    EXPECT_TRUE(PathExists(Dest("report.txt")));
    const Record first = ReadRecord();
    ASSERT_EQ(1u, first.count("/report.txt"));
    EXPECT_GE(first.at("/report.txt"), before);
    EXPECT_LE(first.at("/report.txt"), Now());

    LetTimePass(29 * Day);
    RunTask();
    EXPECT_TRUE(PathExists(Dest("report.txt")));
    EXPECT_EQ(0, StoredCounts().deleted);

    LetTimePass(2 * Day);
    RunTask();
    EXPECT_FALSE(PathExists(Dest("report.txt")));
    EXPECT_EQ(1, StoredCounts().deleted);
    EXPECT_EQ(Record(), ReadRecord());
}

TEST_F(ClearingGrace, FileThatReappearsLeavesTheRecordAndStartsAfreshNextTime)
{
    WriteFile(Dest("back.txt"), "old copy");
    WriteFile(Dest("gone.txt"), "g");
    RunTask();
    ASSERT_EQ(2u, ReadRecord().size());
    LetTimePass(29 * Day);

    WriteFile(Src("back.txt"), "new");
    RunTask();
    EXPECT_EQ("new", ReadFile(Dest("back.txt")));
    EXPECT_EQ(Record({{"/gone.txt", ReadRecord()["/gone.txt"]}}), ReadRecord());

    // Gone again: a new count, not the old one that had almost run out.
    ASSERT_EQ(0, unlink(Src("back.txt").utf8_str()));
    LetTimePass(2 * Day);
    RunTask();
    EXPECT_TRUE(PathExists(Dest("back.txt")));
    EXPECT_FALSE(PathExists(Dest("gone.txt")));
    EXPECT_GE(ReadRecord().at("/back.txt"), Now() - Day);
}

// Excluded files are orphans too; the first run without a record (an older backup folder)
// starts every count, and so does an empty record (what a crash in a quick save leaves),
// silently.
TEST_F(ClearingGrace, MissingOrEmptyRecordStartsEveryCountSilently)
{
    WriteFile(Src("notes.bak"), "excluded");
    WriteFile(Dest("notes.bak"), "old copy of an excluded file");
    WriteFile(Dest("a.txt"), "a");
    for (const bool empty : {false, true}) {
        if (empty)
            WriteFile(RecordPath(), "");
        RunTask();
        EXPECT_TRUE(PathExists(Dest("notes.bak")));
        EXPECT_TRUE(PathExists(Dest("a.txt")));
        EXPECT_EQ(0, StoredCounts().errors);
        const Record record = ReadRecord();
        EXPECT_EQ(2u, record.size());
        for (const auto& entry : record)
            EXPECT_GE(entry.second, Now() - Day) << entry.first;
    }
}

// Whatever holds the record's name, the task ends with one error naming it and clears
// nothing early: counts start afresh. A damaged or oversized record is the program's own and
// is replaced; anything else (a folder, a pipe, a device, a link) is left as it is, and a
// pipe or device is never read from (a pipe without a writer would block, /dev/zero flood).
struct RecordCase {
    const char* name;
    std::function<bool(const wxString& path)> make;  // false: cannot be made here
    engine::ErrorKind kind;
    bool replaced;
};

class BrokenRecord : public ClearingGrace, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(BrokenRecord, GivesOneErrorNamingItAndClearsNothingEarly)
{
    const RecordCase& c = GetParam();
    WriteFile(Dest("a.txt"), "a");
    SetMTime(Dest("a.txt"), Now() - 400 * Day);
    MakeFolder(Dest());
    if (!c.make(RecordPath()))
        GTEST_SKIP() << "cannot make this kind of file here";
    struct stat before;
    ASSERT_EQ(0, lstat(RecordPath().utf8_str(), &before));

    RunTask();
    EXPECT_EQ(1, StoredCounts().errors);
    ASSERT_EQ(1u, observer.errors.size());
    EXPECT_EQ(c.kind, observer.errors[0].kind);
    EXPECT_EQ(PathToBytes(RecordPath()), observer.errors[0].path);
    EXPECT_TRUE(PathExists(Dest("a.txt")));

    struct stat after;
    ASSERT_EQ(0, lstat(RecordPath().utf8_str(), &after));
    if (c.replaced) {
        ASSERT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(1u, ReadRecord().count("/a.txt"));
        RunTask();
        EXPECT_EQ(0, StoredCounts().errors) << "a record replaced is whole again";
    } else {
        EXPECT_EQ(before.st_mode & S_IFMT, after.st_mode & S_IFMT) << "left as it was";
        EXPECT_EQ(before.st_rdev, after.st_rdev);
    }
}

bool WriteText(const wxString& path, const std::string& text)
{
    WriteFile(path, text);
    return true;
}

bool MakeNode(const wxString& path, mode_t kind, dev_t device)
{
    return mknod(path.utf8_str(), kind | 0644, device) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenRecord,
    ::testing::Values(
        RecordCase{"Garbage", [](const wxString& p) { return WriteText(p, "garbage\n"); },
                   engine::ErrorKind::RecordDamaged, true},
        RecordCase{"CutShort", [](const wxString& p) { return WriteText(p, "brisvane orphans 1\nnot a number\t/a.txt"); },
                   engine::ErrorKind::RecordDamaged, true},
        RecordCase{"Zeros", [](const wxString& p) { return WriteText(p, std::string(1 << 20, '\0')); },
                   engine::ErrorKind::RecordDamaged, true},
        RecordCase{"LargerThanAnyRecord",
                   [](const wxString& p) {
                       WriteFile(p, "brisvane orphans 1\n");
                       return truncate(p.utf8_str(), off_t(engine::OrphanRecord::MaxBytes) + 1) == 0;
                   },
                   engine::ErrorKind::RecordDamaged, true},
        RecordCase{"Folder", [](const wxString& p) { return mkdir(p.utf8_str(), 0755) == 0; },
                   engine::ErrorKind::RecordNotAFile, false},
        RecordCase{"Pipe", [](const wxString& p) { return mkfifo(p.utf8_str(), 0644) == 0; },
                   engine::ErrorKind::RecordNotAFile, false},
        RecordCase{"NullDevice", [](const wxString& p) { return MakeNode(p, S_IFCHR, makedev(1, 3)); },
                   engine::ErrorKind::RecordNotAFile, false},
        RecordCase{"ZeroDevice", [](const wxString& p) { return MakeNode(p, S_IFCHR, makedev(1, 5)); },
                   engine::ErrorKind::RecordNotAFile, false},
        RecordCase{"LinkToARecord",
                   [](const wxString& p) {
                       WriteFile(p + ".real", engine::OrphanRecord::Encode({}));
                       return symlink((p + ".real").utf8_str(), p.utf8_str()) == 0;
                   },
                   engine::ErrorKind::RecordNotAFile, false}),
    [](const ::testing::TestParamInfo<RecordCase>& param) { return std::string(param.param.name); });

// The record is the program's own: a source file of the same name is not copied over it,
// clearing never counts or deletes it, it is replaced in one rename (no temporary file
// left), and names with any byte round-trip.
TEST_F(ClearingGrace, RecordIsNeverCopiedOverNorCleared)
{
    WriteFile(Src(engine::OrphanRecord::FileName), "a user's file of that name");
    const std::string oddName = "line\nbreak\ttab";
    WriteFile(Dest(wxString::FromUTF8(oddName)), "odd");
    WriteFile(Dest("sub/deep.txt"), "d");

    RunTask();

    const Record record = ReadRecord();
    EXPECT_EQ(2u, record.size());
    EXPECT_EQ(1u, record.count("/" + oddName));
    EXPECT_EQ(1u, record.count("/sub/deep.txt"));
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(1, counts.copied);  // kept.txt only
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(0, counts.errors);
    for (const std::string& path : TreeOf(Dest()))
        EXPECT_FALSE(IsTemporaryName(path.substr(path.rfind('/') + 1))) << path;

    EngineTaskOptions options = task;
    options.clearDays = 0;
    SetTask(options);
    RunTask();
    EXPECT_EQ(3, StoredCounts().deleted);  // the odd name, deep.txt and the emptied "sub"
    EXPECT_TRUE(PathExists(RecordPath()));
    EXPECT_EQ(Record(), ReadRecord());
}

TEST_F(ClearingGrace, CancelledClearingKeepsTheCountsItDidNotReach)
{
    WriteRecord({{"/a.txt", Now() - 10 * Day}, {"/b.txt", Now() - 20 * Day}});
    WriteFile(Dest("a.txt"), "a");
    WriteFile(Dest("b.txt"), "b");
    const Record before = ReadRecord();
    observer.cancelWhen = [](const engine::Progress& p) {
        return p.phase == engine::Phase::ClearingFiles && p.item == 1;
    };
    EXPECT_TRUE(RunTask());
    EXPECT_EQ(before, ReadRecord());
}

}  // namespace
