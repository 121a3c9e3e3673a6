// The changes a run reports, one event per entry, and the dry run: it reports exactly what a
// real run then does and leaves the backup folder as it was, byte for byte.
#include "EngineTestKit.h"

#include "base/PathBytes.h"

#include "engine/KeptVersions.h"
#include "engine/OrphanRecord.h"

#include <filesystem>
#include <map>
#include <tuple>

namespace {

namespace fs = std::filesystem;

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& tested)
{
    return tested.param.name;
}

using engine::FileAction;
using engine::FileReason;

// Every entry below `root` with its content (files, links' targets) and time; folders too.
std::map<std::string, std::string> Snapshot(const wxString& root)
{
    std::map<std::string, std::string> entries;
    const fs::path base(root.utf8_string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base)) {
        const std::string relative = entry.path().lexically_relative(base).string();
        const wxString path = wxString::FromUTF8(entry.path().string());
        std::string& shown = entries[relative];
        if (entry.is_symlink())
            shown = "link " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            shown = "folder";
        else
            shown = ReadFile(path) + " @" + std::to_string(MTime(path));
    }
    return entries;
}

using EventKey = std::tuple<FileAction, FileReason, std::string, std::string, long>;

std::vector<EventKey> KeysOf(const std::vector<engine::FileEvent>& events)
{
    std::vector<EventKey> keys;
    for (const engine::FileEvent& e : events)
        keys.emplace_back(e.action, e.reason, e.path, e.other, e.days);
    return keys;
}

struct RunCase {
    const char* name;
    bool keepVersions;
    bool ignoreFileTime;
};

// A source and backup folder with a file of every kind a run meets: new, changed in size,
// changed in time only, unchanged, excluded with an old backup copy, gone long ago with its
// folder, gone just now (a young orphan, only recorded), and an expired kept version.
class RunEvents : public EngineTest, public ::testing::WithParamInterface<RunCase> {
public:
    RunEvents()
    {
        now = Now();
        job.startedAt = now;
        WriteFile(Src("new.txt"), "n");
        WriteFile(Src("size.txt"), "bigger");
        WriteFile(Dest("size.txt"), "sm");
        WriteFile(Src("time.txt"), "tttt");
        WriteFile(Dest("time.txt"), "TTTT");
        SetMTime(Dest("time.txt"), now - Day);
        WriteFile(Src("same.txt"), "same");
        WriteFile(Dest("same.txt"), "same");
        SetMTime(Dest("same.txt"), MTime(Src("same.txt")));
        WriteFile(Src("skip.bak"), "b");
        WriteFile(Dest("skip.bak"), "b");
        WriteFile(Dest("old/gone.txt"), "g");
        WriteFile(Dest("young.txt"), "y");
        WriteFile(Dest(ExpiredVersion()), "v");
        WriteFile(Dest(engine::OrphanRecord::FileName),
                  engine::OrphanRecord::Encode({{"/old/gone.txt", now - 40 * Day}, {"/skip.bak", now - 40 * Day}}));
        EngineTaskOptions options;
        options.clear = true;
        options.clearDays = 30;
        options.keepVersions = GetParam().keepVersions;
        options.ignoreFileTime = GetParam().ignoreFileTime;
        SetTask(options);
    }

    wxString ExpiredVersion() const
    {
        return wxString(engine::VersionsFolderName) + "/" + engine::VersionRunFolderName(now - 40 * Day) + "/v.txt";
    }
    std::string B(const wxString& relative) const { return PathToBytes(Dest(relative)); }
    std::string S(const wxString& relative) const { return PathToBytes(Src(relative)); }
    std::string Kept(const wxString& relative) const
    {
        return B(wxString(engine::VersionsFolderName) + "/" + engine::VersionRunFolderName(now) + "/" + relative);
    }

    // What a run of this case does, in the order it is reported.
    std::vector<EventKey> Expected() const
    {
        const RunCase& c = GetParam();
        std::vector<EventKey> events;
        auto replaced = [&](const char* name, FileReason reason) {
            if (c.ignoreFileTime)
                reason = FileReason::TimeIgnored;
            if (c.keepVersions)
                events.emplace_back(FileAction::Versioned, reason, B(name), Kept(name), 0);
            events.emplace_back(FileAction::Replaced, reason, B(name), S(name), 0);
        };
        auto cleared = [&](const char* name, FileReason reason) {
            if (c.keepVersions)
                events.emplace_back(FileAction::Versioned, reason, B(name), Kept(name), 40);
            else
                events.emplace_back(FileAction::Cleared, reason, B(name), "", 40);
        };
        if (c.keepVersions)
            events.emplace_back(FileAction::VersionExpired, FileReason::VersionAged, B(ExpiredVersion()), "", 40);
        events.emplace_back(FileAction::CopiedNew, FileReason::New, B("new.txt"), S("new.txt"), 0);
        if (c.ignoreFileTime)
            replaced("same.txt", FileReason::TimeIgnored);
        replaced("size.txt", FileReason::SizeDiffers);
        replaced("time.txt", FileReason::TimeDiffers);
        cleared("old/gone.txt", FileReason::SourceGone);
        cleared("skip.bak", FileReason::Excluded);
        events.emplace_back(FileAction::FolderRemoved, FileReason::SourceGone, B("old"), "", 0);
        return events;
    }

    std::int64_t now = 0;
};

// Every entry the run changes is reported once, after the change, with its action and reason.
TEST_P(RunEvents, ReportsEveryChangeOnceWithItsReason)
{
    RunTask();
    EXPECT_EQ(Expected(), KeysOf(observer.events));
    for (const engine::FileEvent& e : observer.events) {
        EXPECT_EQ(0, e.source);
        EXPECT_EQ(0, e.backup);
        EXPECT_EQ(e.action != FileAction::FolderRemoved && e.action != FileAction::VersionExpired &&
                      e.action != FileAction::Cleared,
                  PathExists(wxString::FromUTF8(e.action == FileAction::Versioned ? e.other : e.path)))
            << e.path;
    }
    EXPECT_EQ(0, StoredCounts().errors);
}

// The dry run reports what the real run then does, with the same counts, and changes nothing:
// no copy, no version, no expiry, no removal, and the orphan record (which would learn of the
// young orphan) as it was.
TEST_P(RunEvents, DryRunReportsWhatARealRunDoesAndWritesNothing)
{
    const std::map<std::string, std::string> before = Snapshot(scratch.Path());
    job.dryRun = true;
    RunTask();
    const std::vector<EventKey> dry = KeysOf(observer.events);
    const engine::RunCounters dryCounts = StoredCounts();
    EXPECT_EQ(before, Snapshot(scratch.Path()));

    job.dryRun = false;
    RunTask();
    EXPECT_EQ(KeysOf(observer.events), dry);
    EXPECT_EQ(Expected(), dry);
    const engine::RunCounters counts = StoredCounts();
    EXPECT_EQ(counts.copied, dryCounts.copied);
    EXPECT_EQ(counts.deleted, dryCounts.deleted);
    EXPECT_EQ(counts.errors, dryCounts.errors);
    EXPECT_NE(before, Snapshot(scratch.Path()));
}

INSTANTIATE_TEST_SUITE_P(Table, RunEvents,
                         ::testing::Values(RunCase{"VersionsOff", false, false}, RunCase{"VersionsOn", true, false},
                                           RunCase{"TimesIgnored", false, true},
                                           RunCase{"TimesIgnoredWithVersions", true, true}),
                         CaseName<RunCase>);

// A dry run into a backup folder that does not exist yet makes none, and reports every file as
// new without an error.
TEST_F(EngineTest, DryRunIntoAMissingBackupFolderMakesNothing)
{
    WriteFile(Src("a/b.txt"), "b");
    EngineTaskOptions options = ClearingNow();
    options.keepVersions = true;
    SetTask(options, scratch / "missing/backup");
    job.dryRun = true;
    RunTask();
    EXPECT_FALSE(PathExists(scratch / "missing"));
    ASSERT_EQ(1u, observer.events.size());
    EXPECT_EQ(FileAction::CopiedNew, observer.events[0].action);
    EXPECT_EQ(PathToBytes(scratch / "missing/backup/a/b.txt"), observer.events[0].path);
    EXPECT_EQ(1, StoredCounts().copied);
    EXPECT_EQ(0, StoredCounts().errors);
}

}  // namespace
