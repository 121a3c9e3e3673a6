// Kept versions on real folders: what a replacement or a clearing moves into the versions
// folder, what expires there, what stays when a move is impossible, and that the versions
// folder is never taken for a backup file.
#include "EngineTestKit.h"

#include "base/PathBytes.h"

#include "engine/KeptVersions.h"
#include "engine/OrphanRecord.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& tested)
{
    return tested.param.name;
}

const wxString Versions = engine::VersionsFolderName;

// A backup folder that a run with clearing on (0 days) and kept versions (30 days) meets: a
// changed file, an unchanged one, a file gone from the source with its folder, and the
// versions of two earlier runs, one 40 days old and one 5 days old.
class VersionsFixture : public EngineTest {
public:
    VersionsFixture()
    {
        now = Now();
        job.startedAt = now;
        run = Versions + "/" + wxString(engine::VersionRunFolderName(now));
        oldRun = Versions + "/" + wxString(engine::VersionRunFolderName(now - 40 * Day));
        youngRun = Versions + "/" + wxString(engine::VersionRunFolderName(now - 5 * Day));
        WriteFile(Src("changed.txt"), "new content");
        WriteFile(Dest("changed.txt"), "old content");
        SetMTime(Dest("changed.txt"), now - Day);
        WriteFile(Src("same.txt"), "same");
        WriteFile(Dest("same.txt"), "same");
        SetMTime(Dest("same.txt"), MTime(Src("same.txt")));
        WriteFile(Dest("sub/gone.txt"), "gone content");
        WriteFile(Dest(oldRun + "/x.txt"), "old version");
        WriteFile(Dest(youngRun + "/y.txt"), "young version");
    }

    void SetOptions(bool keepVersions, bool clear)
    {
        EngineTaskOptions options = ClearingNow();
        options.clear = clear;
        options.keepVersions = keepVersions;
        options.versionDays = 30;
        SetTask(options);
    }

    std::int64_t now = 0;
    wxString run, oldRun, youngRun;
};

struct VersionCase {
    const char* name;
    bool keepVersions;
    bool clear;
    std::map<std::string, std::string> present;  // below the backup folder: content
    std::vector<std::string> absent;
    engine::RunCounters counts;  // copied, deleted, errors
};

// "@" stands for this run's folder of versions, "#" for the one 40 days old, "%" for the young one.
std::string Expand(const VersionsFixture& f, std::string path)
{
    const std::map<char, wxString> folders{{'@', f.run}, {'#', f.oldRun}, {'%', f.youngRun}};
    const auto it = folders.find(path[0]);
    return it == folders.end() ? path : PathToBytes(it->second) + path.substr(1);
}

class ReplaceClearExpire : public VersionsFixture, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ReplaceClearExpire, KeepsWhatIsReplacedOrClearedAndDropsOldVersions)
{
    const VersionCase& c = GetParam();
    SetOptions(c.keepVersions, c.clear);
    RunTask();
    for (const auto& [path, content] : c.present) {
        const wxString full = Dest(wxString::FromUTF8(Expand(*this, path)));
        EXPECT_TRUE(PathExists(full)) << path;
        if (PathExists(full)) {
            EXPECT_EQ(content, ReadFile(full)) << path;
        }
    }
    for (const std::string& path : c.absent)
        EXPECT_FALSE(PathExists(Dest(wxString::FromUTF8(Expand(*this, path))))) << path;
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(c.counts.copied, counts.copied);
    EXPECT_EQ(c.counts.deleted, counts.deleted);
    EXPECT_EQ(c.counts.errors, counts.errors);
    // The versions folder is the program's own: never cleared, never named as a change.
    for (const engine::FileEvent& e : observer.events)
        EXPECT_NE(e.path, PathToBytes(Dest(Versions))) << int(e.action);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceClearExpire,
    ::testing::Values(
        // The replaced and the cleared file wait in this run's folder; the old run's folder
        // goes (one deletion), the young one stays; the emptied "sub" goes (one deletion).
        VersionCase{"VersionsAndClearing", true, true,
                    {{"/changed.txt", "new content"}, {"@/changed.txt", "old content"},
                     {"@/sub/gone.txt", "gone content"}, {"%/y.txt", "young version"}, {"/same.txt", "same"}},
                    {"/sub", "#", "@/same.txt"},
                    {1, 3, 0}},
        // As before versions existed: replaced in place, deleted for good, versions untouched.
        VersionCase{"VersionsOff", false, true,
                    {{"/changed.txt", "new content"}, {"#/x.txt", "old version"}, {"%/y.txt", "young version"}},
                    {"/sub", "@"},
                    {1, 2, 0}},
        // Without clearing the versions folder stays and still ages.
        VersionCase{"VersionsWithoutClearing", true, false,
                    {{"/changed.txt", "new content"}, {"@/changed.txt", "old content"},
                     {"/sub/gone.txt", "gone content"}, {"%/y.txt", "young version"}},
                    {"#", "@/sub"},
                    {1, 1, 0}}),
    CaseName<VersionCase>);

// A backup of the backup folder (its source is the first task's backup folder) never holds
// the versions, and a second run of the first task does not take them for orphans either.
TEST_F(VersionsFixture, VersionsStayOutOfASecondTierBackup)
{
    SetOptions(true, true);
    RunTask();
    ASSERT_TRUE(PathExists(Dest(run + "/changed.txt")));
    const wxString tier2 = scratch / "tier2";
    SetTask(ClearingNow(), tier2, Dest());
    RunTask();
    EXPECT_TRUE(PathExists(tier2 + "/changed.txt"));
    EXPECT_FALSE(PathExists(tier2 + "/" + Versions));
    EXPECT_EQ(0, StoredCounts().errors);
}

// Where the move into the versions is impossible, the old copy stays where it was and the
// file counts one error, whether it was to be replaced or cleared.
struct BlockedCase {
    const char* name;
    enum class Block { FileAtTarget, FileAtRunFolder, ReadOnlyVersions } block;
    bool asNobody;
};

class BlockedVersion : public VersionsFixture, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedVersion, LeavesTheOldCopyAndCountsOneErrorPerFile)
{
    const BlockedCase& c = GetParam();
    SetOptions(true, true);
    task.versionDays = 1000;  // nothing expires: only the moves are looked at
    fs::remove_all(Dest(oldRun).utf8_string());
    switch (c.block) {
    case BlockedCase::Block::FileAtTarget:
        WriteFile(Dest(run + "/changed.txt"), "in the way");
        WriteFile(Dest(run + "/sub/gone.txt"), "in the way");
        break;
    case BlockedCase::Block::FileAtRunFolder: WriteFile(Dest(run), "in the way"); break;
    case BlockedCase::Block::ReadOnlyVersions:
        GiveToNobody(scratch.Path());
        chmod(Dest(Versions).utf8_string().c_str(), 0555);
        break;
    }
    engine::RunCounters counts;
    std::vector<engine::ErrorKind> kinds;
    if (c.asNobody) {
        const wxString resultFile = scratch / "outcome.txt";
        ASSERT_EQ(0, RunAsNobody([&] {
            RunTask();
            const engine::RunCounters r = StoredCounts();
            std::ofstream out(resultFile.utf8_string());
            out << r.copied << ' ' << r.deleted << ' ' << r.errors;
            for (const engine::EngineError& e : observer.errors)
                out << ' ' << int(e.kind);
            return 0;
        }));
        std::ifstream in(resultFile.utf8_string());
        in >> counts.copied >> counts.deleted >> counts.errors;
        for (int kind; in >> kind;)
            kinds.push_back(engine::ErrorKind(kind));
    } else {
        RunTask();
        counts = StoredCounts();
        for (const engine::EngineError& e : observer.errors)
            kinds.push_back(e.kind);
    }
    EXPECT_EQ("old content", ReadFile(Dest("changed.txt")));
    EXPECT_EQ("gone content", ReadFile(Dest("sub/gone.txt")));
    EXPECT_EQ(0, counts.copied);
    EXPECT_EQ(0, counts.deleted);
    EXPECT_EQ(2, counts.errors);
    EXPECT_EQ(std::vector<engine::ErrorKind>(2, engine::ErrorKind::VersionNotKept), kinds);
    EXPECT_EQ("young version", ReadFile(Dest(youngRun + "/y.txt")));
    if (c.block == BlockedCase::Block::FileAtTarget) {
        EXPECT_EQ("in the way", ReadFile(Dest(run + "/changed.txt")));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BlockedVersion,
                         ::testing::Values(BlockedCase{"FileAtTarget", BlockedCase::Block::FileAtTarget, false},
                                           BlockedCase{"FileAtRunFolder", BlockedCase::Block::FileAtRunFolder, false},
                                           BlockedCase{"ReadOnlyVersions", BlockedCase::Block::ReadOnlyVersions, true}),
                         CaseName<BlockedCase>);

// Run folders are named so that they sort by time and read back as the time they stand for;
// names of another form are never taken for one.
TEST(VersionRunFolderName, SortsByTimeAndReadsBack)
{
    const std::int64_t t = 1797330600;  // 2026-12-15, a time of day with every field set
    const std::string name = engine::VersionRunFolderName(t);
    EXPECT_EQ(17u, name.size());
    EXPECT_EQ(std::string::npos, name.find(':'));
    EXPECT_LT(name, engine::VersionRunFolderName(t + 1));
    EXPECT_LT(engine::VersionRunFolderName(t + 59), engine::VersionRunFolderName(t + 60));
    EXPECT_EQ(t, engine::RunTimeOfFolderName(name));
    for (const char* other : {"2026-12-15_10300", "2026-12-15-103000", "2026-12-15_10300x", "notes", ""})
        EXPECT_FALSE(engine::RunTimeOfFolderName(other)) << other;
}

}  // namespace
