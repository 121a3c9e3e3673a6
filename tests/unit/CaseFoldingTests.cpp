// Backups onto a drive that does not tell upper from lower case (FAT, exFAT), with the probe's
// finding faked on an ordinary folder: names that differ only in case are never lost silently,
// and a rename in case only keeps the backup copy.
#include "EngineTestKit.h"

#include "engine/NameFolding.h"
#include "engine/PathList.h"
#include "engine/PathText.h"
#include "text/RunTexts.h"

#include <filesystem>

namespace {

// One row of the folding table: two paths and whether a case-folding drive would take them for the
// same name.
struct FoldingCase {
    const char* a;
    const char* b;
    bool same;
};

class CaseFolding : public ::testing::TestWithParam<FoldingCase> {};

TEST_P(CaseFolding, NamesTheDriveTakesForOne)
{
    const FoldingCase& c = GetParam();
    // Only the equality of the two folded keys is checked, so the form of a key may change as long
    // as the same names still fall together.
    EXPECT_EQ(c.same, engine::FoldCase(c.a) == engine::FoldCase(c.b)) << c.a << " / " << c.b;
}

// A trailing space and "-" against "_" keep names apart, since only case may be folded. The bytes
// 0xff and 0xfe are not valid UTF-8: the Z beside them must still fold to z, yet 0xfe and 0xfd
// must not collapse into one key, or two different files would pass for twins.
INSTANTIATE_TEST_SUITE_P(Cases, CaseFolding,
                         ::testing::Values(FoldingCase{"/Twin.txt", "/twin.txt", true},
                                           FoldingCase{"/Photos/IMG.JPG", "/photos/img.jpg", true},
                                           FoldingCase{"/a.txt", "/a.txt ", false},
                                           FoldingCase{"/a-b", "/a_b", false},
                                           FoldingCase{"/\xff\xfeZ", "/\xff\xfez", true},
                                           FoldingCase{"/\xff\xfeZ", "/\xff\xfdZ", false}));

// Per file: the entry it loses to ("" when it is copied), and whether a folder above it does.
using Twin = std::pair<std::string, bool>;

// Expects one result per file, in the order the files were added, so expected[i] belongs to
// files[i].
TEST(SameNameTwins, TheFirstInByteOrderIsCopiedOfFilesAndOfAFileAndAFolder)
{
    struct Case {
        const char* what;
        // Capitals sort before small letters in bytes, so "/Twin.txt" comes before "/tWin.txt" and
        // "/twin.txt" and is the one that is copied.
        std::vector<const char*> files;  // byte-wise order
        std::vector<Twin> expected;
    };
    // In the first row "/dir/X.TXT" loses to "/Dir/x.txt", while "/dir/y.txt" clashes with nothing
    // and simply joins the shared folder. In the last row "/a/b/x" clashes twice, at "/a" with
    // "/A" and at "/a/b" with "/a/B"; the clash nearest the root is the one reported.
    const Case cases[] = {
        {"files; folders named alike share one folder",
         {"/Dir/x.txt", "/Twin.txt", "/dir/X.TXT", "/dir/y.txt", "/tWin.txt", "/twin.txt"},
         {{"", false}, {"", false}, {"/Dir/x.txt", false}, {"", false}, {"/Twin.txt", false}, {"/Twin.txt", false}}},
        {"the file first: the files below the folder are not copied",
         {"/Notes", "/notes/a.txt", "/notes/b/c.txt"},
         {{"", false}, {"/Notes", true}, {"/Notes", true}}},
        {"the folder first: the file is not copied", {"/NOTES/a.txt", "/notes"}, {{"", false}, {"/NOTES", false}}},
        {"deeper down", {"/a/B", "/a/b/x", "/a/c"}, {{"", false}, {"/a/B", true}, {"", false}}},
        {"a file between two spellings of a folder loses to the first of them",
         {"/NOTES/a", "/Notes", "/notes/b"},
         {{"", false}, {"/NOTES", false}, {"", false}}},
        {"the outermost clash is named", {"/A", "/a/B", "/a/b/x"}, {{"", false}, {"/A", true}, {"/A", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PathList files;
        for (const char* path : c.files)
            files.Add(path);
        std::vector<Twin> found;
        for (const engine::SameName& twin : engine::SameNameTwins(files))
            found.emplace_back(twin.first, twin.folderAbove);
        EXPECT_EQ(c.expected, found);
    }
}

// Takes the place of the drive probe and reports folding for whatever path it is given. The
// scratch folder itself still tells case apart, so TreeOf shows the exact spelling the engine
// wrote.
engine::TargetTraits FoldingDrive(const std::string&)
{
    engine::TargetTraits traits;
    traits.foldsCase = true;
    return traits;
}

class FoldingTarget : public EngineTest {
public:
    // Set in the constructor so that the probe is in place before a test runs its first task.
    FoldingTarget() { job.machine.probeTarget = FoldingDrive; }

    // A source file and a backup copy of it with the same content and time under `backupName`.
    void SourceWithCopy(const wxString& sourceName, const wxString& backupName)
    {
        // Read once, so that both files get the same time even if the clock passes a second in
        // between. Two days is also old enough for clearing at 0 days, so a copy that survives was
        // matched to its source and not spared for its age.
        const std::int64_t time = Now() - 2 * Day;
        WriteFile(Src(sourceName), "photo");
        SetMTime(Src(sourceName), time);
        WriteFile(Dest(backupName), "photo");
        SetMTime(Dest(backupName), time);
    }
};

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
    // A second copy would show up here as its own entry, because the folder underneath keeps both
    // spellings; the content check below then tells which twin was written.
    EXPECT_EQ((std::vector<std::string>{"Twin.txt"}), TreeOf(Dest()));
    EXPECT_EQ("upper", ReadFile(Dest("Twin.txt")));
    EXPECT_NE(wxNOT_FOUND, EngineErrorText(error).Find("has the same name on this drive as"));
}

TEST_F(FoldingTarget, AFileAndAFolderNamedAlikeCopyTheFirstAndClearNothing)
{
    struct Case {
        const char* what;
        const char* file;
        const char* below;        // a file below the folder
        // "Notes" sorts before "notes/a.txt", and "NOTES/a.txt" before "notes", because N is a
        // lower byte than n.
        bool fileFirst;           // in byte order
    };
    const Case cases[] = {{"the file first", "Notes", "notes/a.txt", true},
                          {"the folder first", "notes", "NOTES/a.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are emptied so that the files of the previous row cannot add twins or
        // backup copies to this one.
        std::filesystem::remove_all(Src().utf8_string());
        std::filesystem::remove_all(Dest().utf8_string());
        WriteFile(Src(c.file), "file");
        WriteFile(Src(c.below), "below");
        SetTask(ClearingNow());
        // The second run finds the winner already backed up and copies nothing, but must report
        // the same clash again and still clear nothing.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            // The observer gathers errors across runs; without this the second run would count
            // two.
            observer.errors.clear();
            RunTask();
            EXPECT_EQ(run == 0 ? 1 : 0, StoredCounts().copied);
            EXPECT_EQ(0, StoredCounts().deleted);
            ASSERT_EQ(1u, observer.errors.size());
            const engine::EngineError& error = observer.errors.front();
            if (c.fileFirst) {
                EXPECT_EQ(engine::ErrorKind::FolderNamedLikeFile, error.kind);
                EXPECT_EQ(PathToBytes(Src(c.below)), error.path);
                EXPECT_EQ(PathToBytes(Src(c.file)), error.other);
                EXPECT_EQ((std::vector<std::string>{c.file}), TreeOf(Dest()));
                EXPECT_EQ("file", ReadFile(Dest(c.file)));
            } else {
                EXPECT_EQ(engine::ErrorKind::SameNameOnDrive, error.kind);
                EXPECT_EQ(PathToBytes(Src(c.file)), error.path);
                // The other side of the clash is the folder itself, not the file below it.
                EXPECT_EQ(PathToBytes(Src("NOTES")), error.other);
                EXPECT_EQ((std::vector<std::string>{"NOTES/", c.below}), TreeOf(Dest()));
                EXPECT_EQ("below", ReadFile(Dest(c.below)));
            }
        }
    }
}

// Covers a changed spelling in the file name, in the folder above it, and in a file whose folder
// kept its name.
TEST_F(FoldingTarget, RenameInCaseOnlyRenamesTheBackupCopyAndClearsNothing)
{
    SourceWithCopy("report.txt", "Report.txt");
    SourceWithCopy("photos/a.jpg", "Photos/a.jpg");
    SourceWithCopy("Albums/b.jpg", "Albums/B.JPG");
    SetTask(ClearingNow());
    RunTask();
    // Copying to the new spelling would count as copied and removing the old one as deleted. With
    // both at 0 and the source's spelling in the tree below, the copies can only have been
    // renamed.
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
    // Compared byte for byte, the backup's "Dir/y.txt" has no source entry and would be cleared as
    // an orphan; only the folded comparison with "dir/y.txt" keeps it.
    SourceWithCopy("dir/y.txt", "Dir/y.txt");
    SetTask(ClearingNow());
    RunTask();
    EXPECT_EQ(0, StoredCounts().deleted);
    EXPECT_EQ(0, StoredCounts().errors);
    EXPECT_EQ("photo", ReadFile(Dest("Dir/y.txt")));
}

// The counterpart to the tests above: folding must not shield a backup file that has no source in
// any spelling. "kept.txt" is past the 0-day limit too, so its source entry is what keeps it.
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
