// The copy phase of a task, on real files: what is copied, what is skipped, what is shown
// and stored.
#include "EngineTestKit.h"

#include "engine/PathText.h"
#include "engine/TaskScope.h"
#include "text/Texts.h"

#include <clocale>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Byte-named files, bypassing every conversion.
void WriteBytes(const std::string& path, const std::string& content)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ssize_t(content.size()), write(fd, content.data(), content.size()));
    close(fd);
}

// Reads at most 4096 bytes in one call, enough for the short contents used here. A file that
// cannot be opened gives an empty string, which then fails the caller's comparison.
std::string ReadBytes(const std::string& path)
{
    std::string content(4096, '\0');
    const int fd = open(path.c_str(), O_RDONLY);
    const ssize_t got = fd < 0 ? 0 : read(fd, &content[0], content.size());
    if (fd >= 0)
        close(fd);
    // A failed read returns -1, which must become 0 before the cast to an unsigned size.
    content.resize(size_t(std::max<ssize_t>(got, 0)));
    return content;
}

// The state of the backup's file before the run, relative to the source file; Missing means that
// none is written.
enum class BackupCopy { Missing, Older, Newer, SameTime, SameTimeOtherSize, ReadOnlyOlder };

struct CopyCase {
    const char* name;
    BackupCopy backup;
    bool ignoreFileTime;
    bool expectCopied;
};

class CopyDecision : public EngineTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyDecision, CopiesWhenMissingOrTimesOrSizesDiffer)
{
    const CopyCase& c = GetParam();
    // The clock is read once, so that source and backup can be given exactly equal times.
    const std::int64_t sourceTime = Now() - 5 * Day;
    WriteFile(Src("docs/a.txt"), "new content");
    SetMTime(Src("docs/a.txt"), sourceTime);
    // This mode is looked for on the copy at the end, to show that permissions travel with the
    // content.
    ASSERT_EQ(0, chmod(Src("docs/a.txt").utf8_str(), 0640));
    // The same size as the new content, unless the case says otherwise.
    const std::string oldContent = c.backup == BackupCopy::SameTimeOtherSize ? "old content, longer" : "old content";
    if (c.backup != BackupCopy::Missing) {
        WriteFile(Dest("docs/a.txt"), oldContent);
        const bool sameTime = c.backup == BackupCopy::SameTime || c.backup == BackupCopy::SameTimeOtherSize;
        // Newer lies a day after the source and the two SameTime cases exactly on it; what
        // remains, Older and ReadOnlyOlder, lies a day before.
        const std::int64_t offset = c.backup == BackupCopy::Newer ? Day : sameTime ? 0 : -Day;
        SetMTime(Dest("docs/a.txt"), sourceTime + offset);
        if (c.backup == BackupCopy::ReadOnlyOlder) {
            // A copy without write permission must still be replaced when it is out of date.
            ASSERT_EQ(0, chmod(Dest("docs/a.txt").utf8_str(), 0444));
        }
    }
    EngineTaskOptions options;
    options.ignoreFileTime = c.ignoreFileTime;
    SetTask(options);

    EXPECT_FALSE(RunTask());

    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(c.expectCopied ? 1 : 0, counts.copied);
    EXPECT_EQ(0, counts.errors);
    // Where no copy is expected, the old text must survive. As both texts have 11 characters, only
    // the content can tell them apart.
    EXPECT_EQ(c.expectCopied ? "new content" : oldContent, ReadFile(Dest("docs/a.txt")));
    if (c.expectCopied) {
        // The copy takes over the source's time; without that, the next run would find the times
        // different and copy again.
        EXPECT_EQ(sourceTime, MTime(Dest("docs/a.txt")));
        EXPECT_EQ(mode_t(0640), ModeOf(Dest("docs/a.txt")));
    }
    // The exact tree also shows that no temporary file is left beside the copy.
    EXPECT_EQ(std::vector<std::string>({"docs/", "docs/a.txt"}), TreeOf(Dest()));
}

// SameTime is the one row without a copy: equal time and size, with times not ignored. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CopyDecision,
    ::testing::Values(CopyCase{"Missing", BackupCopy::Missing, false, true},
                      CopyCase{"Older", BackupCopy::Older, false, true},
                      CopyCase{"Newer", BackupCopy::Newer, false, true},
                      CopyCase{"SameTime", BackupCopy::SameTime, false, false},
                      // Appended to within the second of its last copy.
                      CopyCase{"SameTimeOtherSize", BackupCopy::SameTimeOtherSize, false, true},
                      CopyCase{"SameTimeIgnoringTimes", BackupCopy::SameTime, true, true},
                      CopyCase{"MissingIgnoringTimes", BackupCopy::Missing, true, true},
                      CopyCase{"ReadOnlyOlder", BackupCopy::ReadOnlyOlder, false, true}),
    [](const ::testing::TestParamInfo<CopyCase>& param) { return std::string(param.param.name); });

using MirrorCopy = EngineTest;

// Stands in for the probe of the backup drive and gives the same answer for any path: time steps
// of 2000000000 ns, which is two seconds, and local time.
engine::TargetTraits LocalTimeDrive(const std::string&)
{
    engine::TargetTraits traits;
    traits.timeStepNs = 2000000000;
    traits.localTime = true;
    return traits;
}

// A drive that keeps local time forgives a copy exactly one hour off (a change of
// daylight-saving time), but not one whose size differs as well.
TEST_F(MirrorCopy, LocalTimeDriveForgivesAnHourOnlyWhenTheSizesAgree)
{
    // Must be set before the run, so that the task sees these traits instead of those of the real
    // scratch folder.
    job.machine.probeTarget = LocalTimeDrive;
    const std::int64_t sourceTime = Now() - 5 * Day;
    WriteFile(Src("same.txt"), "same size");
    // Same length as the source but other letters, so the content shows afterwards whether it was
    // overwritten.
    WriteFile(Dest("same.txt"), "SAME SIZE");
    WriteFile(Src("grown.txt"), "grown, longer");
    WriteFile(Dest("grown.txt"), "grown");
    for (const char* name : {"same.txt", "grown.txt"}) {
        SetMTime(Src(name), sourceTime);
        // Exactly one hour newer. For same.txt that is the only difference, while grown.txt also
        // differs in size and must be copied.
        SetMTime(Dest(name), sourceTime + 3600);
    }
    SetTask(EngineTaskOptions());

    EXPECT_FALSE(RunTask());

    EXPECT_EQ(1, StoredCounts().copied);
    EXPECT_EQ("SAME SIZE", ReadFile(Dest("same.txt")));
    EXPECT_EQ("grown, longer", ReadFile(Dest("grown.txt")));
}

TEST_F(MirrorCopy, SecondRunCopiesNothing)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Src("sub/b.txt"), "b");
    SetTask(EngineTaskOptions());
    RunTask();
    EXPECT_EQ(2, StoredCounts().copied);
    // Nothing changed in between, and the first run gave the copies their source's times and
    // sizes, so both files count as current.
    RunTask();
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(0, counts.copied);
    EXPECT_EQ(0, counts.errors);
}

TEST_F(MirrorCopy, EmptyFilesAreNeverCopiedAndLeaveTheListing)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Src("empty.txt"), "");
    SetTask(EngineTaskOptions());
    RunTask();
    // The count is taken at listing time and includes the empty file; the listing itself has lost
    // that entry by the end of the run.
    EXPECT_EQ(2u, listedCount);
    EXPECT_EQ(1u, listing.Size());
    EXPECT_TRUE(listing.Contains("/a.txt"));
    EXPECT_FALSE(listing.Contains("/empty.txt"));
    EXPECT_EQ(std::vector<std::string>({"a.txt"}), TreeOf(Dest()));
    EXPECT_EQ(1, StoredCounts().copied);
}

TEST_F(MirrorCopy, ExcludedFilesAreSkippedAndTheirCopiesLeftAlone)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Src("a.bak"), "new");
    WriteFile(Dest("a.bak"), "old");
    // Nine days old, so without the mask this copy would be out of date and replaced.
    SetMTime(Dest("a.bak"), Now() - 9 * Day);
    SetTask(EngineTaskOptions());
    RunTask();
    EXPECT_EQ(1, StoredCounts().copied);
    EXPECT_EQ("old", ReadFile(Dest("a.bak")));
}

TEST_F(MirrorCopy, ExclusionSwitchedOffCopiesMaskedFiles)
{
    WriteFile(Src("a.bak"), "new");
    EngineTaskOptions options;
    // Exclusion is on in the default options, as the test above relies on, so it has to be
    // switched off explicitly.
    options.exclude = false;
    SetTask(options);
    RunTask();
    EXPECT_EQ(1, StoredCounts().copied);
    EXPECT_EQ("new", ReadFile(Dest("a.bak")));
}

TEST_F(MirrorCopy, BackupFolderEqualToSourceDoesNothing)
{
    WriteFile(Src("a.txt"), "a");
    // Equal up to letter case, and the same folder under another spelling.
    for (const wxString& backup : {Src().Upper(), Src() + "/"}) {
        SetTask(EngineTaskOptions(), backup);
        EXPECT_FALSE(RunTask()) << backup;
        ASSERT_NE(nullptr, LastResult()) << backup;
        EXPECT_TRUE(LastResult()->skipped) << backup;  // no summary to store
        // Only the listing of the source was shown, nothing of a copy.
        EXPECT_EQ(std::vector<wxString>({PreparingSourceMessage(Src())}), view.shown) << backup;
    }
    // The upper-case spelling names no existing folder on a case-sensitive file system; the run
    // must not have created it.
    EXPECT_FALSE(PathExists(Src().Upper()));
    EXPECT_EQ(std::vector<std::string>({"a.txt"}), TreeOf(Src()));
}

TEST_F(MirrorCopy, MissingBackupFolderIsCreatedWithItsParents)
{
    WriteFile(Src("a.txt"), "a");
    // Neither x nor y exists yet, so three levels have to be made.
    SetTask(EngineTaskOptions(), scratch / "x/y/dest");
    RunTask();
    EXPECT_EQ("a", ReadFile(scratch / "x/y/dest/a.txt"));
}

TEST_F(MirrorCopy, BackupFolderThatCannotBeMadeIsReportedWithTheTasksSwitch)
{
    WriteFile(Src("a.txt"), "a");
    // A regular file stands where a parent folder is needed, so the folder below it cannot be
    // created.
    WriteFile(scratch / "file", "not a folder");
    for (const bool quiet : {true, false}) {
        SetTask(EngineTaskOptions(), scratch / "file/dest");
        task.quiet = quiet;
        // The observer collects over both rounds; without clearing, front() would still be the
        // first round's error.
        observer.errors.clear();
        RunTask();
        ASSERT_FALSE(observer.errors.empty()) << quiet;
        // The folder's failure comes first and is reported without being counted, which is why the
        // stored count below is only 1.
        EXPECT_EQ(engine::ErrorKind::FolderNotCreated, observer.errors.front().kind);
        EXPECT_EQ(PathToBytes(scratch / "file"), observer.errors.front().path);  // a file is in the way
        EXPECT_EQ(quiet, observer.errors.front().quiet);
        EXPECT_EQ(1, StoredCounts().errors) << quiet;  // the copy of a.txt
    }
}

TEST_F(MirrorCopy, SingleFileShowsOneHundredPercent)
{
    WriteFile(Src("a.txt"), "a");
    SetTask(EngineTaskOptions());
    RunTask();
    // With one file both range and value are 0. A percentage taken as value over range would
    // divide by zero, yet the line must show 100%.
    EXPECT_EQ(0, view.gaugeRange);
    EXPECT_EQ(0, view.gaugeValue);
    EXPECT_EQ((std::vector<wxString>{PreparingSourceMessage(Src()), Src() + "->" + Dest() + "(1) 100%"}), view.shown);
}

TEST_F(MirrorCopy, CancelStoresPartialSummaryAndSkipsClearing)
{
    for (const char* name : {"a", "b", "c", "d", "e"})
        WriteFile(Src(name), name);
    WriteFile(Dest("orphan.txt"), "old");
    // Old enough to be cleared by a finished run, so its survival shows that the clearing phase
    // was skipped.
    SetMTime(Dest("orphan.txt"), Now() - 90 * Day);
    SetTask(ClearingNow());
    // Cancelled when the third file comes up: two are copied, the third is not begun. (With
    // more workers, files handed out before the cancel are finished too.)
    job.fileWorkers = 1;
    // Items count from 0, so item 2 is the third file.
    observer.cancelWhen = [](const engine::Progress& p) { return p.phase == engine::Phase::Copying && p.item == 2; };

    // A cancelled run returns true, unlike the completed ones above.
    EXPECT_TRUE(RunTask());

    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(2, counts.copied);
    EXPECT_EQ(0, counts.deleted);
    EXPECT_TRUE(PathExists(Dest("orphan.txt")));
    // The gauge ends full even though only two of five files were copied.
    EXPECT_EQ(view.gaugeRange, view.gaugeValue);
    EXPECT_EQ(5u, listing.Size());  // entries not reached stay listed
}

TEST_F(MirrorCopy, SparseFileAbove4GiBKeepsSizeTimeAndHoles)
{
    // 5368721465 bytes, more than 32 bits can hold: cut to 32 bits it would be 1073754169. The odd
    // tail keeps the size off any block boundary.
    const std::uint64_t size = (std::uint64_t(5) << 30) + 12345;
    {
        const int fd = open(Src("big.bin").utf8_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Sets the length without writing data, which leaves one large hole; only the two small
        // writes below need blocks.
        ASSERT_EQ(0, ftruncate(fd, off_t(size)));
        ASSERT_EQ(5, pwrite(fd, "start", 5, 0));
        ASSERT_EQ(3, pwrite(fd, "end", 3, off_t(size - 3)));
        close(fd);
    }
    struct stat st;
    ASSERT_EQ(0, stat(Src("big.bin").utf8_str(), &st));
    // st_blocks counts units of 512 bytes. If the source itself takes up its full size, the check
    // for holes in the copy would mean nothing.
    if (std::uint64_t(st.st_blocks) * 512 >= size)
        GTEST_SKIP() << "the file system here does not keep sparse files";
    SetMTime(Src("big.bin"), Now() - Day);
    SetTask(EngineTaskOptions());

    RunTask();

    EXPECT_EQ(1, StoredCounts().copied);
    ASSERT_EQ(0, stat(Dest("big.bin").utf8_str(), &st));
    EXPECT_EQ(size, std::uint64_t(st.st_size));
    EXPECT_EQ(MTime(Src("big.bin")), MTime(Dest("big.bin")));
    // The copy may use less than 16 MiB on disk, far below its 5 GiB length, so the holes were not
    // filled with written zeros.
    EXPECT_LT(std::uint64_t(st.st_blocks) * 512, std::uint64_t(1) << 24);
    const int fd = open(Dest("big.bin").utf8_str(), O_RDONLY);
    // One byte more than is read, all zero, so that both end as C strings.
    char head[6] = {}, tail[4] = {};
    EXPECT_EQ(5, pread(fd, head, 5, 0));
    EXPECT_EQ(3, pread(fd, tail, 3, off_t(size - 3)));
    close(fd);
    EXPECT_STREQ("start", head);
    EXPECT_STREQ("end", tail);
}

// Names are bytes: they copy and clear the same whatever the C library locale says, even
// when they are not valid UTF-8.
TEST_F(MirrorCopy, NonAsciiNamesCopyAndClearInTheCLocale)
{
    // The test only proves its point in this locale, so it stops if something has changed it
    // before.
    ASSERT_STREQ("C", std::setlocale(LC_CTYPE, nullptr));
    // The literal is split before "ber" because b and e are hex digits and would otherwise be read
    // as part of the \x escape.
    const std::vector<std::string> names = {"\xC3\x9C" "ber/\xE6\x96\x87\xE4\xBB\xB6.txt", "caf\xC3\xA9.txt",
                                            "raw\xFF\xFE.bin"};
    const std::string src = PathToBytes(Src()), dest = PathToBytes(Dest());
    // WriteBytes creates no folders, so this one has to exist first.
    ASSERT_EQ(0, mkdir((src + "/\xC3\x9C" "ber").c_str(), 0755));
    for (const std::string& name : names)
        WriteBytes(src + "/" + name, name);
    SetTask(ClearingNow());

    RunTask();
    EXPECT_EQ(3, StoredCounts().copied);
    for (const std::string& name : names)
        EXPECT_EQ(name, ReadBytes(dest + "/" + name)) << name;

    // utimensat takes the access time first and the modification time second; both are set to a
    // day ago.
    const struct timespec dayAgo[2] = {{time_t(Now() - Day), 0}, {time_t(Now() - Day), 0}};
    for (const std::string& name : names) {
        // With the source file gone and its copy a day old, the copy becomes an orphan that the
        // next run clears.
        ASSERT_EQ(0, unlink((src + "/" + name).c_str()));
        ASSERT_EQ(0, utimensat(AT_FDCWD, (dest + "/" + name).c_str(), dayAgo, 0));
    }
    ASSERT_EQ(0, rmdir((src + "/\xC3\x9C" "ber").c_str()));
    // Gives the second run one file to list and copy; it must be all that is left in the backup.
    WriteFile(Src("keep.txt"), "k");
    RunTask();
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(4, counts.deleted);  // three files and the emptied folder
    EXPECT_EQ(0, counts.errors);
    EXPECT_EQ(std::vector<std::string>({"keep.txt"}), TreeOf(Dest()));
}

TEST(LoopProgressTest, ReportsEachWholePercentOnce)
{
    RecordingObserver observer;
    engine::CancelToken cancel;
    engine::TaskScope scope(observer, cancel, 2, 3, false);
    engine::LoopProgress progress(scope, engine::Phase::Copying, 1000);
    // A step counts its own item as done: item 0 gives 100/1000, rounded down to 0 percent, item 9
    // is the first to reach 1, and only item 999 reaches 100.
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(engine::Outcome::Done, progress.Step(i, 1000));
    progress.End();
    // One report for each value from 0 to 100 makes 101, and End adds the last.
    ASSERT_EQ(102u, observer.progress.size());
    EXPECT_EQ(0, observer.progress.front().percent);
    EXPECT_EQ(2, observer.progress.front().source);
    EXPECT_EQ(3, observer.progress.front().backup);
    // Index 100 is the report just before the one from End, which repeats 100 percent but is
    // marked as ended.
    const engine::Progress& last = observer.progress[100];
    EXPECT_EQ(100, last.percent);
    EXPECT_EQ(999u, last.item);
    EXPECT_FALSE(last.ended);
    EXPECT_TRUE(observer.progress.back().ended);
    EXPECT_EQ(100, observer.progress.back().percent);
}

TEST(LoopProgressTest, CancelStopsBeforeTheItem)
{
    RecordingObserver observer;
    engine::CancelToken cancel;
    engine::TaskScope scope(observer, cancel, 0, 0, false);
    engine::LoopProgress progress(scope, engine::Phase::ClearingFiles, 3);
    EXPECT_EQ(engine::Outcome::Done, progress.Step(0, 3));
    cancel.Request();
    // The token is checked before anything is reported, so the refused step adds no second entry.
    EXPECT_EQ(engine::Outcome::Cancelled, progress.Step(1, 3));
    ASSERT_EQ(1u, observer.progress.size());
    // One of three items is 33.3 percent, rounded down.
    EXPECT_EQ(33, observer.progress.front().percent);
}

TEST(PathMappingTest, RootWorksLikeAnyFolder)
{
    // The root's prefix is empty because relative paths begin with a slash themselves; a prefix of
    // "/" would give "//a.txt".
    EXPECT_EQ("", engine::FolderPrefix("/"));
    EXPECT_EQ("/data", engine::FolderPrefix("/data/"));
    EXPECT_EQ("/data", engine::FolderPrefix("/data"));
    EXPECT_EQ("/mnt/b/a.txt", engine::PathBelow("/mnt/b", "/a.txt"));   // source "/", backup /mnt/b
    // The backup folder may be given with or without a final slash, or be the root; exactly one
    // slash joins the parts.
    EXPECT_EQ("/x/b.txt", engine::PathBelow("/", "/x/b.txt"));          // source /data, backup "/"
    EXPECT_EQ("/mnt/b/x/b.txt", engine::PathBelow("/mnt/b/", "/x/b.txt"));
    EXPECT_EQ("/x", engine::ParentOf("/x/b.txt"));
    // A file directly below the root has an empty parent, the same form that FolderPrefix gives
    // for "/".
    EXPECT_EQ("", engine::ParentOf("/b.txt"));
    EXPECT_EQ("b.txt", engine::NameOf("/x/b.txt"));
}

}  // namespace
