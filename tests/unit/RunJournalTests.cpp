// The run journal: names that read back exactly, where it lives, appending across runs,
// rotation, and a journal that cannot be written.
#include "runs/JournalNames.h"
#include "runs/RunJournal.h"
#include "JournalFields.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

namespace {

// The backslash is itself escaped, which keeps the mapping reversible: a name that literally holds
// \x41 is written \\x41 and so cannot be read back as the byte 0x41. Bytes that do not form valid
// UTF-8 are written one by one, so the cut sequence e4 b8 becomes \xe4\xb8.
TEST(JournalNames, EveryByteSequenceReadsBackAndStaysOnOneLineAndField)
{
    const struct {
        // A std::string, since a name may hold a NUL; that row passes its length, 9, because a
        // plain literal would end at the NUL.
        std::string name;
        const char* written;  // nullptr: only the round trip is checked
    } cases[] = {
        {"/Documents/report 2026.txt", "/Documents/report 2026.txt"},
        {"/照片/旅行.jpg", "/照片/旅行.jpg"},   // valid UTF-8 stays readable
        {"/trailing space ", "/trailing space "},
        {"/a\\b", "/a\\\\b"},
        {"/two\nlines", "/two\\nlines"},
        {"/tab\there", "/tab\\there"},
        {"/cr\r", "/cr\\r"},
        {"/caf\xe9", "/caf\\xe9"},               // Latin-1, not UTF-8
        {"/\xff\xfe", "/\\xff\\xfe"},
        {std::string("/nul\0byte", 9), "/nul\\x00byte"},
        {"/bell\x07\x7f", "/bell\\x07\\x7f"},
        {"/overlong\xc0\xaf", "/overlong\\xc0\\xaf"},
        {"/surrogate\xed\xa0\x80", "/surrogate\\xed\\xa0\\x80"},
        {"/cut\xe4\xb8", "/cut\\xe4\\xb8"},
        {"/looks escaped \\x41\\n", "/looks escaped \\\\x41\\\\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string written = JournalName(c.name);
        EXPECT_EQ(written, c.written);
        // A raw tab would split the field and a raw newline the record, so neither may survive in
        // the written form.
        EXPECT_EQ(written.find_first_of("\t\n\r"), std::string::npos);
        // The result is an optional, so a refused field compares unequal here and fails the check
        // too.
        EXPECT_EQ(NameFromJournal(written), c.name);
    }
}

TEST(JournalNames, AFieldNoNameGivesIsRefused)
{
    // In turn: a lone backslash at the end, an unknown escape, one hex digit where two are needed,
    // non-hex digits in both places and in the second only, then a raw tab and a raw newline.
    for (const char* field : {"a\\", "a\\q", "a\\x4", "a\\xZZ", "a\\x4G", "a\tb", "a\nb"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(NameFromJournal(field).has_value());
    }
}

TEST(RunJournal, LivesInTheUsersStateFolder)
{
    // An unset, empty or relative state folder falls back to .local/state under the home folder;
    // if that is not absolute either, the path is empty.
    const struct {
        const char* stateHome;
        const char* home;
        std::string path;
    } cases[] = {
        {"/state", "/home/ann", "/state/brisvane/journal.log"},
        {"/state/", "/home/ann", "/state/brisvane/journal.log"},
        {nullptr, "/home/ann", "/home/ann/.local/state/brisvane/journal.log"},
        {"", "/home/ann", "/home/ann/.local/state/brisvane/journal.log"},
        {"relative/state", "/home/ann", "/home/ann/.local/state/brisvane/journal.log"},
        {nullptr, nullptr, ""},
        {"relative", "also/relative", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JournalPath(c.stateHome, c.home), c.path) << (c.stateHome ? c.stateHome : "(unset)");
}

// Has the signature of std::time, null argument included, so that it can serve as the journal's
// clock.
std::time_t FixedNoon(std::time_t* out)
{
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    // Months count from 0, so 11 is December.
    noon.tm_mon = 11;
    noon.tm_mday = 15;
    noon.tm_hour = 12;
    // Lets mktime work out whether summer time applies, so the local time reads 12:00:00 in the
    // zone the test runs in.
    noon.tm_isdst = -1;
    const std::time_t when = std::mktime(&noon);
    if (out)
        *out = when;
    return when;
}

TEST(RunJournal, RunsAppendTimedLinesInAFolderItMakesClosedToOthers)
{
    ScratchDir scratch;
    const std::string path = (scratch / "state/brisvane/journal.log").ToStdString();
    // Each pass is a run with its own journal object. Nothing calls Flush, so the lines must have
    // reached the file by the time the object is destroyed, and the second run must append to the
    // first.
    for (const char* trigger : {"at start", "by hand"}) {
        RunJournal journal(path, {}, FixedNoon);
        journal.Line(std::string("run started\t") + trigger);
        journal.Line("new\t" + JournalName("/a\nb"));
    }
    EXPECT_EQ(LinesOf(ReadFile(path)),
              (std::vector<std::string>{"2026-12-15 12:00:00\trun started\tat start",
                                        "2026-12-15 12:00:00\tnew\t/a\\nb",
                                        "2026-12-15 12:00:00\trun started\tby hand",
                                        "2026-12-15 12:00:00\tnew\t/a\\nb"}));
    for (const char* made : {"state", "state/brisvane"}) {
        struct stat status {};
        ASSERT_EQ(::stat((scratch / made).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
    }
    struct stat file {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

TEST(RunJournal, AFullJournalMovesAsideAndOnlyTheNewestOnesAreKept)
{
    ScratchDir scratch;
    const std::string path = (scratch / "journal.log").ToStdString();
    // Two journals moved aside, .1 and .2, may exist beside the current one.
    RunJournal journal(path, {/*rotateAt=*/100, /*keep=*/2}, FixedNoon);
    // Each line is 28 bytes; four of them fill a journal.
    std::vector<std::string> written;
    for (int n = 10; n < 30; ++n) {
        written.push_back("line " + std::to_string(n));
        journal.Line(written.back());
        journal.Flush();
    }
    EXPECT_FALSE(PathExists(scratch / "journal.log.3"));
    std::vector<std::string> kept;
    // Oldest first, as a higher number means an older journal, so the lines collect in the order
    // they were written.
    for (const char* name : {"journal.log.2", "journal.log.1", "journal.log"}) {
        for (const std::string& line : LinesOf(ReadFile(scratch / name)))
            kept.push_back(line.substr(line.find('\t') + 1));
    }
    // The oldest lines went with the oldest journal; the newest are all there, in order.
    ASSERT_GE(kept.size(), 8u);
    // Fewer lines than written proves that a journal was dropped, and keeps the iterator
    // arithmetic below within the vector.
    ASSERT_LT(kept.size(), written.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), written.end() - kept.size()));
    EXPECT_FALSE(journal.TakeProblem().has_value());
}

TEST(RunJournal, AJournalThatCannotBeWrittenIsToldOnceAndNothingElseHappens)
{
    ScratchDir scratch;
    WriteFile(scratch / "a-file", "x");
    ASSERT_EQ(::mkdir((scratch / "journal-is-a-folder").c_str(), 0700), 0);
    // The reported path is where the failure arose: the folder that could not be made beneath a
    // plain file, or the journal path itself when that is a folder. The empty path is what
    // JournalPath gives when it finds no usable folder.
    const struct {
        wxString path;
        wxString problemPath;
        int error;
    } cases[] = {
        {scratch / "a-file/brisvane/journal.log", scratch / "a-file/brisvane", ENOTDIR},
        {scratch / "journal-is-a-folder", scratch / "journal-is-a-folder", EISDIR},
        {"", "", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RunJournal journal(c.path.ToStdString());
        journal.Line("run started\tby hand");
        journal.Flush();
        const auto problem = journal.TakeProblem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->path, c.problemPath.ToStdString());
        EXPECT_EQ(problem->error, c.error);
        // The problem was taken above, and a further failed write must not raise it again.
        journal.Line("run ended");
        journal.Flush();
        EXPECT_FALSE(journal.TakeProblem().has_value());
    }
    // The file standing where a folder was needed keeps its content.
    EXPECT_EQ(ReadFile(scratch / "a-file"), "x");
}

}  // namespace
