// The same checks on every kind of drive or share people back up to: a first run and an
// unchanged re-run, a re-run after the drive is read one hour east, names that differ only in
// case, a rename in case only and permissions the drive cannot keep (what it cannot store at
// all: TargetLimitsTest.cpp). A target this machine cannot mount is skipped with the reason.
#include "TargetTable.h"

#include "engine/KeptVersions.h"
#include "engine/PathText.h"
#include "text/RunTexts.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST_P(TargetTable, FirstRunCopiesAllAndAnUnchangedRerunNothing)
{
    MakeSourceTree();
    EXPECT_EQ(3, Run().copied) << ErrorTexts();
    EXPECT_EQ(0, StoredCounts().errors) << ErrorTexts();
    EXPECT_EQ(0, Run().copied);
    EXPECT_EQ(0, StoredCounts().errors) << ErrorTexts();
    EXPECT_EQ(std::string(200, 'b'), ReadFile(Dest("sub/b.txt")));
}

TEST_P(TargetTable, RerunAfterTheDriveIsReadOneHourEastCopiesNothing)
{
    MakeSourceTree();
    EXPECT_EQ(3, Run().copied) << ErrorTexts();
    ASSERT_TRUE(target->Remount("Etc/GMT-1"));
    EXPECT_EQ(0, Run().copied);
    EXPECT_EQ(0, StoredCounts().errors) << ErrorTexts();
}

TEST_P(TargetTable, NamesDifferingOnlyInCaseAreNeverLostSilently)
{
    WriteFile(Src("Twin.txt"), "upper");
    WriteFile(Src("twin.txt"), "lower");
    WriteFile(Src("Dir/x.txt"), "x");
    WriteFile(Src("dir/y.txt"), "y");
    // A file and a folder named alike.
    WriteFile(Src("Memo"), "m");
    WriteFile(Src("memo/z.txt"), "z");
    for (int run = 0; run < 2; ++run) {
        const engine::RunCounters counts = Run(ClearingNow());
        EXPECT_EQ(0, counts.deleted) << "run " << run;
        if (FoldsCase(GetParam())) {
            EXPECT_EQ(2, counts.errors) << ErrorTexts();
            EXPECT_NE(std::string::npos, ErrorTexts().find("twin.txt' was not copied: it has the same name on this drive as"))
                << ErrorTexts();
            EXPECT_NE(std::string::npos,
                      ErrorTexts().find("z.txt' was not copied: a folder above it has the same name on this drive as the file"))
                << ErrorTexts();
            EXPECT_EQ("upper", ReadFile(Dest("Twin.txt")));
            EXPECT_EQ("x", ReadFile(Dest("Dir/x.txt")));
            EXPECT_EQ("y", ReadFile(Dest("Dir/y.txt")));
            EXPECT_EQ("m", ReadFile(Dest("Memo")));
        } else {
            EXPECT_EQ(0, counts.errors) << ErrorTexts();
            EXPECT_EQ("lower", ReadFile(Dest("twin.txt")));
            EXPECT_EQ("y", ReadFile(Dest("dir/y.txt")));
            EXPECT_EQ("m", ReadFile(Dest("Memo")));
            EXPECT_EQ("z", ReadFile(Dest("memo/z.txt")));
        }
    }
}

TEST_P(TargetTable, RenameInCaseOnlyKeepsTheBackupCopy)
{
    WriteFile(Src("Report.txt"), "report");
    WriteFile(Src("Photos/a.jpg"), "photo");
    EXPECT_EQ(2, Run(ClearingNow()).copied) << ErrorTexts();
    std::filesystem::rename(Src("Report.txt").utf8_string(), Src("report.txt").utf8_string());
    std::filesystem::rename(Src("Photos").utf8_string(), Src("photos").utf8_string());
    const engine::RunCounters counts = Run(ClearingNow());
    EXPECT_EQ(0, counts.errors) << ErrorTexts();
    // Where renaming a folder would lose what it holds, the folder keeps its old spelling.
    const char* folder = GetParam() == TargetKind::Fat ? "Photos/" : "photos/";
    EXPECT_EQ((std::vector<std::string>{folder, folder + std::string("a.jpg"), "report.txt"}), TreeOf(Dest()));
    if (FoldsCase(GetParam())) {
        EXPECT_EQ(0, counts.copied);
        EXPECT_EQ(0, counts.deleted);
    }
}


TEST_P(TargetTable, PermissionsTheDriveCannotKeepNeverFailACopy)
{
    const mode_t modes[] = {0600, 0755, 0644, 0400};
    for (int i = 0; i < 4; ++i) {
        const wxString name = Src(wxString::Format("mode%d.txt", i));
        WriteFile(name, "content");
        ASSERT_EQ(0, chmod(name.utf8_str(), modes[i]));
    }
    EXPECT_EQ(4, Run().copied) << ErrorTexts();
    EXPECT_EQ(0, StoredCounts().errors) << ErrorTexts();
    EXPECT_EQ(0, Run().copied);
    EXPECT_EQ("content", ReadFile(Dest("mode0.txt")));
}

// A dry run learns the drive's ways without writing there, so it lists exactly what the run
// then does (nothing for the unchanged files), and the run keeps the replaced copy.
TEST_P(TargetTable, ADryRunListsWhatTheRunThenDoesAndTheReplacedCopyIsKept)
{
    MakeSourceTree();
    SetMTime(Src("a.txt"), (Now() - 5 * Day) | 1);  // an odd second: FAT keeps the even one below
    EXPECT_EQ(3, Run().copied) << ErrorTexts();
    WriteFile(Src("sub/b.txt"), "changed");
    WriteFile(Src("new.txt"), "new");
    EngineTaskOptions options = ClearingNow();
    options.keepVersions = true;
    job.startedAt = Now();
    job.dryRun = true;
    const std::vector<std::string> before = TreeOf(Dest());
    Run(options);
    const std::vector<engine::FileEvent> dry = observer.events;
    EXPECT_EQ(before, TreeOf(Dest()));
    job.dryRun = false;
    Run(options);
    EXPECT_EQ(0, StoredCounts().errors) << ErrorTexts();
    ASSERT_EQ(3u, observer.events.size());  // the new file; the changed one kept, then replaced
    ASSERT_EQ(dry.size(), observer.events.size());
    for (size_t i = 0; i < dry.size(); ++i) {
        EXPECT_EQ(dry[i].action, observer.events[i].action) << i;
        EXPECT_EQ(dry[i].path, observer.events[i].path) << i;
        EXPECT_EQ(dry[i].other, observer.events[i].other) << i;
    }
    const wxString kept = wxString(engine::VersionsFolderName) + "/" + engine::VersionRunFolderName(job.startedAt);
    EXPECT_EQ(std::string(200, 'b'), ReadFile(Dest(kept + "/sub/b.txt")));
    EXPECT_EQ("changed", ReadFile(Dest("sub/b.txt")));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Targets, TargetTable,
                         ::testing::Values(TargetKind::ExFat, TargetKind::Ntfs, TargetKind::NtfsWindowsNames,
                                           TargetKind::Fat, TargetKind::Sshfs),
                         [](const ::testing::TestParamInfo<TargetKind>& kind) { return std::string(NameOf(kind.param)); });
