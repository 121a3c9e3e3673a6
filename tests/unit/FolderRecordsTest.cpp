// Position-addressed reads and writes of source and backup folder entries and of task options
// as values, against a real settings file, and a window stand-in that records what is shown.
#include "FakeFolderView.h"
#include "SettingsProbe.h"
#include "TestSupport.h"

#include "settings/SettingsFile.h"

#include "engine/ExclusionMasks.h"
#include "settings/FolderRecords.h"
#include "text/Language.h"
#include "text/Texts.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Three sources. The selected one (a) has one backup folder; b has two, written out of
// store order; c has only a group without a path.
const char* const ThreeSources = R"([global]
indexworkingfolder=0
[workingfolders/_src_a]
path=/src/a
[workingfolders/_src_a/backupfolders/_dst_1]
path=/dst/1
[workingfolders/_src_b]
path=/src/b
[workingfolders/_src_b/backupfolders/_dst_3]
path=/dst/3
[workingfolders/_src_b/backupfolders/_dst_2]
path=/dst/2
[workingfolders/_src_c]
path=/src/c
[workingfolders/_src_c/backupfolders/_old]
quiet=0
)";

const char* const DefaultMasks =
    "*\\~*;*\\tmp\\*;*\\temp\\*;*.tmp;*.bak;*\\Backup*;*\\Folder Settings\\*;*.ldb;*\\Thumbs.db";

// The settings of ThreeSources in `scratch`.
std::unique_ptr<ScopedSettings> OpenThreeSources(const ScratchDir& scratch)
{
    WriteFile(scratch / "Brisvane.ini", ThreeSources);
    return std::make_unique<ScopedSettings>(scratch.Path());
}

class FolderRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        records.LoadSources();
        ForgetShown();
    }
    void TearDown() override { SetUiLanguage(wxLANGUAGE_ENGLISH); }
    // A fresh window stand-in.
    void ForgetShown() { view = FakeFolderView{}; }

    ScratchDir scratch;
    std::unique_ptr<ScopedSettings> settings = OpenThreeSources(scratch);
    FakeFolderView view;
    FolderRecords records{settings->Store()};
};

TEST_F(FolderRecordsTest, TaskKeysFollowStoreOrderOfTheirOwnSource)
{
    struct Case {
        int source;
        int backup;
        const char* key;
    };
    const Case found[] = {
        {0, 0, "/workingfolders/_src_a/backupfolders/_dst_1/quiet"},
        // source b is not the selected one: its keys are still its own, in store order
        {1, 0, "/workingfolders/_src_b/backupfolders/_dst_2/quiet"},
        {1, 1, "/workingfolders/_src_b/backupfolders/_dst_3/quiet"},
        // a group without a path still counts
        {2, 0, "/workingfolders/_src_c/backupfolders/_old/quiet"},
    };
    for (const Case& c : found) {
        wxString key = "unchanged";
        EXPECT_TRUE(records.MakeTaskKey(c.source, c.backup, "quiet", key)) << c.source << "," << c.backup;
        EXPECT_EQ(key, c.key);
    }
    const Case missing[] = {{0, 1, ""}, {1, 2, ""}, {1, -1, ""}, {3, 0, ""}, {-1, 0, ""}};
    for (const Case& c : missing) {
        wxString key = "unchanged";
        EXPECT_FALSE(records.MakeTaskKey(c.source, c.backup, "quiet", key)) << c.source << "," << c.backup;
        EXPECT_EQ(key, "unchanged");
    }

    EXPECT_EQ(records.CountBackupFolders(0), 1);
    EXPECT_EQ(records.CountBackupFolders(1), 2);
    EXPECT_EQ(records.CountBackupFolders(2), 1);
    EXPECT_EQ(records.CountBackupFolders(3), 0);
    EXPECT_EQ(records.CountBackupFolders(-1), 0);
    EXPECT_EQ(NthBackupGroup(settings->Store(), 1, "/workingfolders/_src_b/backupfolders"), "_dst_3");
    EXPECT_EQ(NthBackupGroup(settings->Store(), 2, "/workingfolders/_src_b/backupfolders"), "");
}

// ---- every task option through one table ----

// One option of a task: how to change it in a TaskOptions and read it back as stored text, its
// key, the control it is shown in, what an absent key gives and a value that differs from it.
struct Option {
    const char* key;
    std::function<void(TaskOptions&, const wxString&)> set;
    std::function<wxString(const TaskOptions&)> get;
    bool shownAsFlag;
    OptionControl control;
    const char* absent;   // what the program read when the key was absent
    const char* written;
};

template <bool TaskOptions::*M>
Option FlagOption(const char* key, OptionControl control, const char* absent, const char* written)
{
    return {key, [](TaskOptions& o, const wxString& v) { o.*M = v == "1"; },
            [](const TaskOptions& o) { return wxString(o.*M ? "1" : "0"); }, true, control, absent, written};
}

template <long TaskOptions::*M>
Option NumberOption(const char* key, OptionControl control, const char* absent, const char* written)
{
    return {key, [](TaskOptions& o, const wxString& v) { v.ToLong(&(o.*M)); },
            [](const TaskOptions& o) { return wxString::Format("%ld", o.*M); }, false, control, absent, written};
}

const Option TaskOptionCases[] = {
    FlagOption<&TaskOptions::whenStart>("checkboxstart", OptionControl::WhenStart, "0", "1"),
    FlagOption<&TaskOptions::whenExit>("checkboxexit", OptionControl::WhenExit, "0", "1"),
    FlagOption<&TaskOptions::every>("checkboxevery", OptionControl::Every, "1", "0"),
    NumberOption<&TaskOptions::everyMinutes>("textctrlevery", OptionControl::EveryMinutes, "60", "90"),
    FlagOption<&TaskOptions::exclude>("checkboxexclude", OptionControl::Exclude, "1", "0"),
    {"textctrlexclude", [](TaskOptions& o, const wxString& v) { o.excludeText = v; },
     [](const TaskOptions& o) { return o.excludeText; }, false, OptionControl::ExcludeText, DefaultMasks,
     "*.iso;*/cache/*"},
    FlagOption<&TaskOptions::clear>("checkboxclear", OptionControl::Clear, "0", "1"),
    NumberOption<&TaskOptions::clearDays>("textctrlclear", OptionControl::ClearDays, "30", "12"),
    FlagOption<&TaskOptions::quiet>("quiet", OptionControl::Quiet, "1", "0"),
    FlagOption<&TaskOptions::ignoreFileTime>("ignorefiletime", OptionControl::IgnoreFileTime, "0", "1"),
    FlagOption<&TaskOptions::disabled>("disabled", OptionControl::BackupDisabled, "0", "1"),
    FlagOption<&TaskOptions::keepVersions>("checkboxversions", OptionControl::KeepVersions, "0", "1"),
    NumberOption<&TaskOptions::versionDays>("textctrlversions", OptionControl::VersionDays, "30", "14"),
};

wxString Shown(const FakeFolderView& view, const Option& o)
{
    if (o.shownAsFlag) {
        const auto it = view.flags.find(o.control);
        return it == view.flags.end() ? "(nothing)" : (it->second ? "1" : "0");
    }
    const auto it = view.texts.find(o.control);
    return it == view.texts.end() ? "(nothing)" : it->second;
}

// The defaults are what a task without stored options read before they were one value: a
// group with none of the keys, and a task that cannot be addressed at all.
TEST_F(FolderRecordsTest, AnAbsentOptionReadsAsItsDefault)
{
    for (const TaskRef task : {TaskRef{1, 1}, TaskRef{3, 0}, TaskRef{-1, -1}}) {
        const TaskOptions read = records.Task(task);
        for (const Option& o : TaskOptionCases) {
            SCOPED_TRACE(wxString::Format("%s at (%d, %d)", o.key, task.source, task.backup).utf8_string());
            EXPECT_EQ(o.get(read), o.absent);
            EXPECT_EQ(o.get(TaskOptions()), o.absent);
        }
    }
    EXPECT_TRUE(records.Task({1, 1}) == TaskOptions());
}

TEST_F(FolderRecordsTest, EachOptionIsReadWrittenAndShownThroughItsKey)
{
    // Task (1, 1) is the second backup folder of a source that is not the selected one.
    const wxString taskGroup = "/workingfolders/_src_b/backupfolders/_dst_3/";
    const TaskRef task{1, 1};
    for (const Option& o : TaskOptionCases) {
        SCOPED_TRACE(o.key);
        // A stored value that is not the default is read...
        WriteText(settings->Store(), taskGroup + o.key, o.written);
        TaskOptions read = records.Task(task);
        EXPECT_EQ(o.get(read), o.written);
        // ... shown in its own control...
        ForgetShown();
        ShowTaskOptions(view, read);
        EXPECT_EQ(Shown(view, o), o.written);
        // ... and written back as the default under its own key, the others as they were.
        o.set(read, o.absent);
        records.SetTask(task, read);
        EXPECT_EQ(AllSettings(settings->Store())[taskGroup + o.key], o.absent);
        EXPECT_EQ(o.get(records.Task(task)), o.absent);
    }
}

TEST_F(FolderRecordsTest, ASaveWritesEveryOptionAndOneFlagOnlyItsKey)
{
    const wxString taskGroup = "/workingfolders/_src_b/backupfolders/_dst_3/";
    SettingsEntries expected = AllSettings(settings->Store());
    records.SetTaskFlag({1, 1}, &TaskOptions::clear, true);
    expected[taskGroup + "checkboxclear"] = "1";
    EXPECT_EQ(AllSettings(settings->Store()), expected);

    TaskOptions options;
    for (const Option& o : TaskOptionCases) {
        o.set(options, o.written);
        expected[taskGroup + o.key] = o.written;
    }
    records.SetTask({1, 1}, options);
    EXPECT_EQ(AllSettings(settings->Store()), expected);
    EXPECT_TRUE(records.Task({1, 1}) == options);
}

TEST_F(FolderRecordsTest, ATaskThatCannotBeAddressedTouchesNothing)
{
    // number of sources; negative source; number of backup groups; negative backup;
    // a backup index that exists only in another source
    const TaskRef outside[] = {{3, 0}, {-1, 0}, {1, 2}, {1, -1}, {0, 1}};
    const SettingsEntries before = AllSettings(settings->Store());
    TaskOptions changed;
    for (const Option& o : TaskOptionCases)
        o.set(changed, o.written);
    for (const TaskRef& at : outside) {
        SCOPED_TRACE(wxString::Format("(%d, %d)", at.source, at.backup).utf8_string());
        records.SetTask(at, changed);
        records.SetTaskFlag(at, &TaskOptions::clear, true);
        records.SetBackupPath(at, "/media/ann/Disk");
        records.SetStatusText(at, "3 copied");
        EXPECT_TRUE(records.Task(at) == TaskOptions());
        EXPECT_EQ(records.BackupPath(at), "");
        EXPECT_EQ(records.StatusText(at), Greeting());
    }
    EXPECT_EQ(AllSettings(settings->Store()), before);
}

TEST_F(FolderRecordsTest, BackupPathIsReadAndWrittenButNeverStoredEmpty)
{
    EXPECT_EQ(records.BackupPath({1, 1}), "/dst/3");
    const SettingsEntries before = AllSettings(settings->Store());
    records.SetBackupPath({1, 1}, "");
    EXPECT_EQ(AllSettings(settings->Store()), before);
    records.SetBackupPath({1, 1}, "/media/ann/Disk/dst3");
    EXPECT_EQ(AllSettings(settings->Store())["/workingfolders/_src_b/backupfolders/_dst_3/path"], "/media/ann/Disk/dst3");
    EXPECT_EQ(records.BackupPath({1, 1}), "/media/ann/Disk/dst3");
}

TEST_F(FolderRecordsTest, PeriodIsStoredAsAtLeastOneMinuteAndAgeAsAtLeastZeroDays)
{
    struct Case {
        bool minutes;
        long written;
        const char* stored;
    };
    const Case cases[] = {
        {true, 0, "1"}, {true, -5, "1"}, {true, 1, "1"}, {true, 90, "90"},
        {false, -3, "0"}, {false, 0, "0"}, {false, 12, "12"},
    };
    const wxString task = "/workingfolders/_src_a/backupfolders/_dst_1/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TaskOptions options = records.Task({0, 0});
        (c.minutes ? options.everyMinutes : options.clearDays) = c.written;
        records.SetTask({0, 0}, options);
        EXPECT_EQ(AllSettings(settings->Store())[task + (c.minutes ? "textctrlevery" : "textctrlclear")], c.stored);
        const TaskOptions read = records.Task({0, 0});
        EXPECT_EQ(wxString::Format("%ld", c.minutes ? read.everyMinutes : read.clearDays), c.stored);
    }
}

TEST_F(FolderRecordsTest, NumbersBeyondThirtyTwoBitsAreShownAsStored)
{
    TaskOptions options;
    options.everyMinutes = 5000000000L;
    records.SetTask({0, 0}, options);
    const TaskOptions read = records.Task({0, 0});
    EXPECT_EQ(read.everyMinutes, 5000000000L);
    ShowTaskOptions(view, read);
    EXPECT_EQ(view.texts[OptionControl::EveryMinutes], "5000000000");
}

TEST_F(FolderRecordsTest, SourcePathIsTrimmedAndNeverStoredEmpty)
{
    const wxString key = "/workingfolders/_src_a/path";
    records.SetSourcePath(0, "/home/ann/Work  \t");
    EXPECT_EQ(AllSettings(settings->Store())[key], "/home/ann/Work");
    EXPECT_EQ(records.SourcePath(0), "/home/ann/Work");
    // only trailing white space goes
    records.SetSourcePath(0, " /home/ann/Work");
    EXPECT_EQ(records.SourcePath(0), " /home/ann/Work");
    records.SetSourcePath(0, "/home/ann/Work");

    const SettingsEntries before = AllSettings(settings->Store());
    for (const char* empty : {"", "   "}) {
        SCOPED_TRACE(empty);
        records.SetSourcePath(0, empty);
        EXPECT_EQ(records.SourcePath(0), "/home/ann/Work");
    }
    records.SetSourcePath(3, "/home/ann/Other ");
    EXPECT_EQ(records.SourcePath(3), "");
    EXPECT_EQ(AllSettings(settings->Store()), before);
    EXPECT_EQ(records.SourcePath(1), "/src/b");
}

TEST_F(FolderRecordsTest, SourceLevelValues)
{
    const SettingsEntries before = AllSettings(settings->Store());
    // without a key: nothing stored, the default comes back
    records.SetSourceDisabled(3, true);
    EXPECT_FALSE(records.SourceDisabled(3));
    records.SetSelectedBackup(-1, 4);
    EXPECT_EQ(records.SelectedBackup(3), 0);
    EXPECT_EQ(AllSettings(settings->Store()), before);

    EXPECT_FALSE(records.SourceDisabled(1));
    records.SetSourceDisabled(1, true);
    EXPECT_TRUE(records.SourceDisabled(1));
    EXPECT_EQ(records.SelectedBackup(1), 0);
    records.SetSelectedBackup(1, 1);
    EXPECT_EQ(records.SelectedBackup(1), 1);
    EXPECT_EQ(records.SelectedSource(), 0);
    EXPECT_TRUE(records.SelectedTask() == (TaskRef{0, 0}));
    records.SetSelectedSource(1);
    EXPECT_EQ(records.SelectedSource(), 1);
    EXPECT_TRUE(records.SelectedTask() == (TaskRef{1, 1}));
    records.SetSelectedSource(2);

    SettingsEntries expected = before;
    expected["/workingfolders/_src_b/disabled"] = "1";
    expected["/workingfolders/_src_b/indexbackupfolder"] = "1";
    expected["/global/indexworkingfolder"] = "2";
    EXPECT_EQ(AllSettings(settings->Store()), expected);
}

TEST_F(FolderRecordsTest, TheStoreKnowsItsSourcesWithoutAWindow)
{
    // groups written out of store order, one without a path, one with an empty path
    WriteFile(scratch / "Brisvane.ini", "[workingfolders/D__Work]\npath=/srv/work\n"
                                        "[workingfolders/_nopath]\ndisabled=1\n"
                                        "[workingfolders/c__data]\npath=/srv/data\n"
                                        "[workingfolders/_empty]\npath=\n"
                                        "[workingfolders/C__Alpha]\npath=/srv/alpha\n"
                                        "[workingfolders/C__Alpha/backupfolders/_b]\npath=/media/b\ncheckboxstart=1\n");
    settings->Reopen();
    FolderRecords alone(settings->Store());
    Names loaded;
    for (const PathGroup& group : alone.LoadSources())
        loaded.push_back((group.name + "=" + group.path).utf8_string());
    EXPECT_EQ(loaded, Names({"C__Alpha=/srv/alpha", "c__data=/srv/data", "D__Work=/srv/work"}));
    EXPECT_EQ(alone.SourceCount(), 3);
    EXPECT_TRUE(alone.Task({0, 0}).whenStart);
    EXPECT_EQ(alone.SourcePath(2), "/srv/work");
    EXPECT_EQ(alone.Sources().Name(3), "");

    // a source added in a session goes to the end; a removed one leaves the others in place
    EXPECT_EQ(alone.Sources().Append("B__New"), 3);
    alone.Sources().Remove(1);
    EXPECT_EQ(alone.SourceGroupPath(1), "/workingfolders/D__Work");
    EXPECT_EQ(alone.SourceGroupPath(2), "/workingfolders/B__New");
    EXPECT_EQ(alone.SourceGroupPath(3), "");
}

TEST_F(FolderRecordsTest, AnExclusionTextReadGivesTheTasksMasks)
{
    settings->Store().Write("/workingfolders/_src_b/backupfolders/_dst_2/textctrlexclude",
                               "*.TMP;;*\\Cache\\*, ~*|");
    const engine::ExclusionMasks masks(records.Task({1, 0}).excludeText);
    ASSERT_EQ(masks.Masks().size(), 3u);
    EXPECT_EQ(masks.Masks()[0], "*.tmp");
    EXPECT_EQ(masks.Masks()[1], "*/cache/*");
    EXPECT_EQ(masks.Masks()[2], " ~*");

    // a read without a key gives the default; a write leaves the stored text of others alone
    EXPECT_EQ(records.Task({3, 0}).excludeText, DefaultMasks);
    TaskOptions other = records.Task({1, 1});
    other.excludeText = "*.iso";
    records.SetTask({1, 1}, other);
    EXPECT_EQ(engine::ExclusionMasks(records.Task({1, 0}).excludeText).Masks(), masks.Masks());

    // a task without a text of its own gets the default masks
    const engine::ExclusionMasks defaults(records.Task({0, 0}).excludeText);
    ASSERT_EQ(defaults.Masks().size(), 9u);
    EXPECT_EQ(defaults.Masks()[0], "*/~*");
    EXPECT_EQ(defaults.Masks()[6], "*/folder settings/*");
}

TEST_F(FolderRecordsTest, StatusTextDefaultsToTheGreeting)
{
    const wxString login = wxGetUserId();
    struct Case {
        int language;
        wxString greeting;
        wxString withoutLogin;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "Welcome, " + login + "!", "Welcome, !"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, wxString::FromUTF8("欢迎") + login + "!", wxString::FromUTF8("欢迎!")},
    };
    for (const Case& c : cases) {
        SetUiLanguage(c.language);
        EXPECT_EQ(Greeting(""), c.withoutLogin);
        // never run: the greeting is shown, and an empty text is stored as the greeting
        EXPECT_EQ(records.StatusText({1, 0}), c.greeting);
        records.SetStatusText({1, 1}, "");
        EXPECT_EQ(AllSettings(settings->Store())["/workingfolders/_src_b/backupfolders/_dst_3/statustext"], c.greeting);
        // without a key the greeting is read and nothing stored
        const SettingsEntries before = AllSettings(settings->Store());
        records.SetStatusText({3, 0}, "3 copied");
        EXPECT_EQ(records.StatusText({3, 0}), c.greeting);
        EXPECT_EQ(AllSettings(settings->Store()), before);
    }
}

}  // namespace

namespace {

// A settings file that an earlier Brisvane wrote (every option but the kept versions) reads
// and saves back byte for byte; switching kept versions on writes its two keys.
TEST_F(FolderRecordsTest, KeptVersionsReachTheFileOnlyOnceSetAndThenWithBothKeys)
{
    const TaskRef task{1, 1};
    const wxString taskGroup = "/workingfolders/_src_b/backupfolders/_dst_3/";
    // Saves the task, changed by `change`, through records over the store as it is now, and
    // reads the file again (which writes what was saved).
    const auto saveAndReopen = [&](const std::function<void(TaskOptions&)>& change) {
        FolderRecords current{settings->Store()};
        current.LoadSources();
        TaskOptions options = current.Task(task);
        change(options);
        current.SetTask(task, options);
        settings->Reopen();
    };
    const auto unchanged = [](TaskOptions&) {};
    saveAndReopen(unchanged);
    const std::string earlier = ReadFile(settings->FilePath());
    ASSERT_NE(earlier.find("checkboxclear"), std::string::npos) << earlier;
    EXPECT_EQ(earlier.find("versions"), std::string::npos) << earlier;

    saveAndReopen(unchanged);
    EXPECT_EQ(ReadFile(settings->FilePath()), earlier);

    saveAndReopen([](TaskOptions& options) { options.keepVersions = true; });
    SettingsEntries written = AllSettings(settings->Store());
    EXPECT_EQ(written[taskGroup + "checkboxversions"], "1");
    EXPECT_EQ(written[taskGroup + "textctrlversions"], "30");
    FolderRecords reread{settings->Store()};
    reread.LoadSources();
    EXPECT_TRUE(reread.Task(task).keepVersions);
    EXPECT_EQ(reread.Task(task).versionDays, 30);
}

}  // namespace
