// Backups onto a drive that does not tell upper from lower case (FAT, exFAT), with the probe's
// finding faked on an ordinary folder: names that differ only in case are never lost silently,
// and a rename in case only keeps the backup copy.
#include "EngineTestKit.h"

#include "engine/NameFolding.h"
#include "engine/PathList.h"
#include "engine/PathText.h"
#include "text/RunTexts.h"

namespace {

// Two names and whether their folded forms must come out equal; the unequal pairs guard against
// folding too much.
struct FoldingCase {
    const char* a;
    const char* b;
    bool same;
};

class CaseFolding : public ::testing::TestWithParam<FoldingCase> {};

TEST_P(CaseFolding, NamesTheDriveTakesForOne)
{
    const FoldingCase& c = GetParam();
    EXPECT_EQ(c.same, engine::FoldCase(c.a) == engine::FoldCase(c.b)) << c.a << " / " << c.b;
}

// Only letter case may be folded: a trailing space, or "-" against "_", keeps names apart. The
// last two pairs hold bytes that are not valid UTF-8: the "Z" beside them still folds, while the
// bytes themselves must survive, so \xfe and \xfd stay different.
INSTANTIATE_TEST_SUITE_P(Cases, CaseFolding,
                         ::testing::Values(FoldingCase{"/Twin.txt", "/twin.txt", true},
                                           FoldingCase{"/Photos/IMG.JPG", "/photos/img.jpg", true},
                                           FoldingCase{"/a.txt", "/a.txt ", false},
                                           FoldingCase{"/a-b", "/a_b", false},
                                           FoldingCase{"/\xff\xfeZ", "/\xff\xfez", true},
                                           FoldingCase{"/\xff\xfeZ", "/\xff\xfdZ", false}));

// Adds the paths in the order given and does not sort, so a caller that needs byte order must list
// them that way.
engine::PathList ListOf(std::initializer_list<const char*> paths)
{
    engine::PathList list;
    for (const char* path : paths)
        list.Add(path);
    return list;
}

TEST(SameNameTwins, LaterSpellingsNameTheFirstInByteOrder)
{
    // Upper case sorts before lower case in bytes, so "/Dir/x.txt" precedes "/dir/X.TXT" and
    // "/tWin.txt" precedes "/twin.txt". The result has one entry per path, empty for a first or
    // sole spelling. Both later twins name "/Twin.txt", not each other, and "/dir/y.txt" has no
    // twin although its folder is spelled two ways.
    const engine::PathList files = ListOf({"/Dir/x.txt", "/Twin.txt", "/dir/X.TXT", "/dir/y.txt", "/tWin.txt", "/twin.txt"});
    const std::vector<std::string> expected = {"", "", "/Dir/x.txt", "", "/Twin.txt", "/Twin.txt"};
    EXPECT_EQ(expected, engine::SameNameTwins(files));
}

// Answers the same for every path and leaves the other traits at their defaults.
engine::TargetTraits FoldingDrive(const std::string&)
{
    engine::TargetTraits traits;
    traits.foldsCase = true;
    return traits;
}

class FoldingTarget : public EngineTest {
public:
    FoldingTarget() { job.machine.probeTarget = FoldingDrive; }

    // A source file and a backup copy of it with the same content and time under `backupName`.
    void SourceWithCopy(const wxString& sourceName, const wxString& backupName)
    {
        // Taken once, so that source and copy cannot end up a second apart and look changed.
        const std::int64_t time = Now() - 2 * Day;
        WriteFile(Src(sourceName), "photo");
        SetMTime(Src(sourceName), time);
        WriteFile(Dest(backupName), "photo");
        SetMTime(Dest(backupName), time);
    }
};

// "Twin.txt" comes first in byte order and is copied; "twin.txt" is then the error's path, with
// the first as its other.
TEST_F(FoldingTarget, SecondTwinIsAnErrorNamingBothAndNeverOverwritesTheFirst)
{
    WriteFile(Src("Twin.txt"), "upper");
    WriteFile(Src("twin.txt"), "lower");
    SetTask(EngineTaskOptions());
    RunTask();
    EXPECT_EQ(1, StoredCounts().copied);
    EXPECT_EQ(1, StoredCounts().errors);
    ASSERT_EQ(1u, observer.errors.size());
    const engine::EngineError& error = observer.errors.front();
    EXPECT_EQ(engine::ErrorKind::SameNameOnDrive, error.kind);
    EXPECT_EQ(PathToBytes(Src("twin.txt")), error.path);
    EXPECT_EQ(PathToBytes(Src("Twin.txt")), error.other);
    EXPECT_EQ((std::vector<std::string>{"Twin.txt"}), TreeOf(Dest()));
    EXPECT_EQ("upper", ReadFile(Dest("Twin.txt")));
    EXPECT_NE(wxNOT_FOUND, EngineErrorText(error).Find("has the same name on this drive as"));
}

// Covers a renamed file, a renamed folder and a file renamed inside an unchanged folder. Zero
// copied and zero deleted together show that the old copy was renamed, not replaced by a new one.
TEST_F(FoldingTarget, RenameInCaseOnlyRenamesTheBackupCopyAndClearsNothing)
{
    SourceWithCopy("report.txt", "Report.txt");
    SourceWithCopy("photos/a.jpg", "Photos/a.jpg");
    SourceWithCopy("Albums/b.jpg", "Albums/B.JPG");
    SetTask(ClearingNow());
    RunTask();
    EXPECT_EQ(0, StoredCounts().copied);
    EXPECT_EQ(0, StoredCounts().deleted);
    EXPECT_EQ(0, StoredCounts().errors);
    EXPECT_EQ((std::vector<std::string>{"Albums/", "Albums/b.jpg", "photos/", "photos/a.jpg", "report.txt"}),
              TreeOf(Dest()));
}

TEST_F(FoldingTarget, ClearingKeepsWhatASourceEntryNamesOnTheDrive)
{
    // On the drive, dir/y.txt landed in the folder Dir, which is also spelled Dir/ in the source.
    SourceWithCopy("Dir/x.txt", "Dir/x.txt");
    // No source path is spelled "Dir/y.txt", so a byte-for-byte comparison would take this copy
    // for an orphan; only the folded comparison keeps it.
    SourceWithCopy("dir/y.txt", "Dir/y.txt");
    SetTask(ClearingNow());
    RunTask();
    EXPECT_EQ(0, StoredCounts().deleted);
    EXPECT_EQ(0, StoredCounts().errors);
    EXPECT_EQ("photo", ReadFile(Dest("Dir/y.txt")));
}

// The counterpart to the tests above: folding must not shield a file whose name has no source in
// any spelling.
TEST_F(FoldingTarget, OrphanInAnyCaseIsStillCleared)
{
    SourceWithCopy("kept.txt", "kept.txt");
    WriteFile(Dest("Gone.txt"), "old");
    SetAge(Dest("Gone.txt"), 3 * Day);
    SetTask(ClearingNow());
    RunTask();
    EXPECT_EQ(1, StoredCounts().deleted);
    EXPECT_EQ((std::vector<std::string>{"kept.txt"}), TreeOf(Dest()));
}

}  // namespace
