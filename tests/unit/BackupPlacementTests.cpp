// Backup folders placed where they would hold more than the backup (around the source, the
// home folder, "/") and backup folders the source listing would reach (inside the source, or
// behind a link from it).
#include "EngineTestKit.h"

#include "engine/BackupPlacement.h"
#include "engine/PathText.h"
#include "runs/TaskResults.h"
#include "text/Language.h"
#include "text/RunTexts.h"
#include "text/Texts.h"

#include <wx/intl.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using BackupPlacement = EngineTest;

struct PlacementCase {
    const char* name;
    const char* backup;  // below the scratch folder
    const char* source;
    const char* home;
    bool holdsMore;
};

class HoldsMore : public EngineTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(HoldsMore, JudgesByIdentityNotSpelling)
{
    for (const char* folder : {"a/src/sub", "a/b", "home/ann"})
        fs::create_directories(fs::path((scratch / folder).utf8_string()));
    MakeLink(scratch / "a", scratch / "link-to-a");
    const PlacementCase& c = GetParam();
    EXPECT_EQ(c.holdsMore, engine::HoldsMoreThanBackup(PathToBytes(scratch / c.backup), PathToBytes(scratch / c.source),
                                               PathToBytes(scratch / c.home)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HoldsMore,
    ::testing::Values(PlacementCase{"Parent", "a", "a/src", "home/ann", true},
                      PlacementCase{"Grandparent", "a", "a/src/sub", "home/ann", true},
                      PlacementCase{"ParentThroughALink", "link-to-a", "a/src", "home/ann", true},
                      PlacementCase{"HomeFolder", "home/ann", "a/src", "home/ann", true},
                      PlacementCase{"Sibling", "a/b", "a/src", "home/ann", false},
                      PlacementCase{"InsideTheSource", "a/src/sub", "a/src", "home/ann", false},
                      PlacementCase{"NotYetMade", "a/new", "a/src", "home/ann", false}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

TEST(HoldsMoreRoot, RootHoldsEverySource)
{
    EXPECT_TRUE(engine::HoldsMoreThanBackup("/", "/usr/share", ""));
    EXPECT_FALSE(engine::HoldsMoreThanBackup("/usr/share", "/usr", ""));
}

// The probe's case: the backup folder is the parent of the source, clearing on at 0 days.
// Everything beside the source (a settings file, a sibling folder) stays; the task copies and
// says why it did not clear.
TEST_F(BackupPlacement, ParentOfTheSourceCopiesButNeverClears)
{
    const wxString parent = scratch / "work";
    const wxString source = parent + "/docs";
    WriteFile(source + "/report.txt", "r");
    WriteFile(parent + "/Brisvane.ini", "[settings]");
    WriteFile(parent + "/photos/cat.jpg", "cat");
    SetMTime(parent + "/photos/cat.jpg", Now() - 90 * Day);
    SetTask(ClearingNow(), parent, source);

    RunTask();

    EXPECT_EQ("[settings]", ReadFile(parent + "/Brisvane.ini"));
    EXPECT_EQ("cat", ReadFile(parent + "/photos/cat.jpg"));
    EXPECT_EQ("r", ReadFile(parent + "/report.txt"));
    ASSERT_NE(nullptr, LastResult());
    EXPECT_TRUE(LastResult()->clearingRefused);
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(0, counts.errors);

    for (const wxLanguage language : {wxLANGUAGE_ENGLISH, wxLANGUAGE_CHINESE_SIMPLIFIED}) {
        SetUiLanguage(language);
        const wxString text = TaskStatusText(*LastResult(), source);
        EXPECT_TRUE(text.StartsWith(Tr(texts::NotClearedHoldsMore))) << text;
        EXPECT_NE(wxNOT_FOUND, text.Find(RunSummary(1, 0, 0, wxString()))) << text;
    }
    SetUiLanguage(wxLANGUAGE_ENGLISH);
}

TEST_F(BackupPlacement, HomeFolderAsBackupNeverClears)
{
    const wxString home = scratch / "home";
    WriteFile(home + "/.profile", "mine");
    SetMTime(home + "/.profile", Now() - 90 * Day);
    WriteFile(Src("a.txt"), "a");
    job.machine.homeFolder = PathToBytes(home);
    SetTask(ClearingNow(), home);

    RunTask();

    EXPECT_EQ("mine", ReadFile(home + "/.profile"));
    EXPECT_EQ("a", ReadFile(home + "/a.txt"));
    ASSERT_NE(nullptr, LastResult());
    EXPECT_TRUE(LastResult()->clearingRefused);
}

// Without clearing there is nothing to refuse, and nothing to say.
TEST_F(BackupPlacement, ParentWithoutClearingSaysNothing)
{
    WriteFile(scratch / "work/docs/a.txt", "a");
    SetTask(EngineTaskOptions(), scratch / "work", scratch / "work/docs");
    RunTask();
    ASSERT_NE(nullptr, LastResult());
    EXPECT_FALSE(LastResult()->clearingRefused);
    EXPECT_EQ(1, StoredCounts().copied);
}

// A backup folder inside its source, not excluded by the masks, stays out of the listing:
// run after run the backup holds one copy of the source, never a copy of itself.
TEST_F(BackupPlacement, BackupInsideItsSourceIsNotCopiedIntoItself)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Src("sub/b.txt"), "b");
    SetTask(EngineTaskOptions(), Src("copies"));
    for (int run = 0; run < 3; ++run) {
        RunTask();
        EXPECT_EQ(std::vector<std::string>({"a.txt", "sub/", "sub/b.txt"}), TreeOf(Src("copies"))) << run;
        EXPECT_FALSE(listing.Contains("/copies/a.txt")) << run;
    }
    EXPECT_EQ(0, StoredCounts().copied);
}

// Links from the source into the backup folder (to the folder itself, to a folder in it, to
// a file in it) lead nowhere; links that stay within the source still count, also when the
// backup folder contains the source.
TEST_F(BackupPlacement, LinksIntoTheBackupFolderAreNotFollowed)
{
    WriteFile(Src("a.txt"), "a");
    WriteFile(Src("real/r.txt"), "r");
    WriteFile(Dest("sub/old.txt"), "o");
    MakeLink(Dest(), Src("to-backup"));
    MakeLink(Dest("sub"), Src("to-backup-sub"));
    MakeLink(Dest("sub/old.txt"), Src("to-backup-file"));
    MakeLink(Src("real"), Src("to-real"));
    SetTask(EngineTaskOptions());

    RunTask();

    EXPECT_EQ(std::vector<std::string>({"a.txt", "real/", "real/r.txt", "sub/", "sub/old.txt", "to-real/",
                                        "to-real/r.txt"}),
              TreeOf(Dest()));
    EXPECT_EQ(3, StoredCounts().copied);

    // The backup folder holding the source: links inside the source are the source's own.
    const wxString outer = scratch / "outer";
    WriteFile(outer + "/src/x/x.txt", "x");
    WriteFile(outer + "/beside.txt", "beside");
    MakeLink(outer + "/src/x", outer + "/src/to-x");
    MakeLink(outer + "/beside.txt", outer + "/src/to-beside");
    SetTask(EngineTaskOptions(), outer, outer + "/src");
    RunTask();
    EXPECT_TRUE(listing.Contains("/to-x/x.txt"));
    EXPECT_FALSE(listing.Contains("/to-beside"));
}

}  // namespace
