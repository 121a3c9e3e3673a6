// The days of grace before clearing: counted from the run that first found a backup file
// without its source file, kept in the backup folder's orphan record.
#include "EngineTestKit.h"

#include "engine/OrphanRecord.h"
#include "platform/TemporaryFiles.h"

#include <map>

#include <unistd.h>

namespace {

using Record = std::map<std::string, std::int64_t>;

class ClearingGrace : public EngineTest {
protected:
    void SetUp() override
    {
        TaskOptions options;
        options.clear = true;
        options.clearDays = 30;
        SetTask(options);
        WriteFile(Src("kept.txt"), "k");
    }

    wxString RecordPath() const { return Dest(OrphanRecord::FileName); }
    Record ReadRecord() const { return OrphanRecord::Decode(ReadFile(RecordPath())); }
    void WriteRecord(const Record& record) { WriteFile(RecordPath(), OrphanRecord::Encode(record)); }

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

// Excluded files are orphans too; a record that cannot be read starts every count afresh
// rather than early; the first run without a record (an older backup folder) starts all.
TEST_F(ClearingGrace, DamagedOrMissingRecordStartsEveryCount)
{
    WriteFile(Src("notes.bak"), "excluded");
    WriteFile(Dest("notes.bak"), "old copy of an excluded file");
    WriteFile(Dest("a.txt"), "a");
    for (const std::string& damage : {std::string("garbage\n"), std::string("brisvane orphans 1\nnot a number\t/a.txt")}) {
        WriteFile(RecordPath(), damage);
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

// The record is the program's own: a source file of the same name is not copied over it,
// clearing never counts or deletes it, it is replaced in one rename (no temporary file
// left), and names with any byte round-trip.
TEST_F(ClearingGrace, RecordIsNeverCopiedOverNorCleared)
{
    WriteFile(Src(OrphanRecord::FileName), "a user's file of that name");
    const std::string oddName = "line\nbreak\ttab";
    WriteFile(Dest(wxString::FromUTF8(oddName)), "odd");
    WriteFile(Dest("sub/deep.txt"), "d");

    RunTask();

    const Record record = ReadRecord();
    EXPECT_EQ(2u, record.size());
    EXPECT_EQ(1u, record.count("/" + oddName));
    EXPECT_EQ(1u, record.count("/sub/deep.txt"));
    const RunCounters counts = StoredCounts();
    EXPECT_EQ(1, counts.copied);  // kept.txt only
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(0, counts.errors);
    for (const std::string& path : TreeOf(Dest()))
        EXPECT_FALSE(IsTemporaryName(path.substr(path.rfind('/') + 1))) << path;

    TaskOptions options = task;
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
