// Position-addressed reads and writes of source and backup folder entries, against a real
// settings file and a window stand-in that records what is shown.
#include "FakeFolderView.h"
#include "SettingsProbe.h"
#include "TestSupport.h"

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

class FolderRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(scratch / "Brisvane.ini", ThreeSources);
        settings = std::make_unique<ScopedSettings>(scratch.Path());
        records.Sources().Load();
        ForgetShown();
    }
    void TearDown() override { SetUiLanguage(wxLANGUAGE_ENGLISH); }
    // A fresh window stand-in.
    void ForgetShown() { view = FakeFolderView{}; }

    ScratchDir scratch;
    std::unique_ptr<ScopedSettings> settings;
    FakeFolderView view;
    FolderRecords records{view};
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
    EXPECT_EQ(NthBackupGroup(1, "/workingfolders/_src_b/backupfolders"), "_dst_3");
    EXPECT_EQ(NthBackupGroup(2, "/workingfolders/_src_b/backupfolders"), "");
}

// ---- every task accessor through one table ----

using Call = std::function<wxString(FolderRecords&, int, int, bool, bool, const wxString&)>;

template <bool (FolderRecords::*F)(int, int, bool, bool, bool)>
wxString FlagCall(FolderRecords& r, int s, int b, bool show, bool write, const wxString& v)
{
    return (r.*F)(s, b, show, write, v == "1") ? "1" : "0";
}

template <long (FolderRecords::*F)(int, int, bool, bool, long)>
wxString NumberCall(FolderRecords& r, int s, int b, bool show, bool write, const wxString& v)
{
    long n = 0;
    v.ToLong(&n);
    return wxString::Format("%ld", (r.*F)(s, b, show, write, n));
}

template <wxString (FolderRecords::*F)(int, int, bool, bool, const wxString&)>
wxString TextCall(FolderRecords& r, int s, int b, bool show, bool write, const wxString& v)
{
    return (r.*F)(s, b, show, write, v);
}

enum class ShownIn { Flag, Text, BackupList, StatusLine };

struct Accessor {
    const char* name;
    Call call;
    const char* key;
    ShownIn shownIn;
    OptionControl control;
    const char* passedDefault;
    const char* written;
    const char* storedAtTask;  // what task (1, 1) holds before the test, or null
};

wxString Shown(const FakeFolderView& view, const Accessor& a, int backup)
{
    switch (a.shownIn) {
    case ShownIn::Flag: {
        const auto it = view.flags.find(a.control);
        return it == view.flags.end() ? "(nothing)" : (it->second ? "1" : "0");
    }
    case ShownIn::Text: {
        const auto it = view.texts.find(a.control);
        return it == view.texts.end() ? "(nothing)" : it->second;
    }
    case ShownIn::BackupList: {
        const auto it = view.backupPaths.find(backup);
        return it == view.backupPaths.end() ? "(nothing)" : it->second;
    }
    case ShownIn::StatusLine:
        return view.status;
    }
    return "(nothing)";
}

const Accessor TaskAccessors[] = {
    {"AccessWhenStart", FlagCall<&FolderRecords::AccessWhenStart>, "checkboxstart", ShownIn::Flag,
     OptionControl::WhenStart, "0", "1", nullptr},
    {"AccessWhenExit", FlagCall<&FolderRecords::AccessWhenExit>, "checkboxexit", ShownIn::Flag,
     OptionControl::WhenExit, "0", "1", nullptr},
    {"AccessEvery", FlagCall<&FolderRecords::AccessEvery>, "checkboxevery", ShownIn::Flag, OptionControl::Every,
     "1", "0", nullptr},
    {"AccessEveryMinutes", NumberCall<&FolderRecords::AccessEveryMinutes>, "textctrlevery", ShownIn::Text,
     OptionControl::EveryMinutes, "60", "90", nullptr},
    {"AccessExclude", FlagCall<&FolderRecords::AccessExclude>, "checkboxexclude", ShownIn::Flag,
     OptionControl::Exclude, "1", "0", nullptr},
    {"AccessExcludeText", TextCall<&FolderRecords::AccessExcludeText>, "textctrlexclude", ShownIn::Text,
     OptionControl::ExcludeText, DefaultMasks, "*.iso;*/cache/*", nullptr},
    {"AccessClear", FlagCall<&FolderRecords::AccessClear>, "checkboxclear", ShownIn::Flag, OptionControl::Clear,
     "0", "1", nullptr},
    {"AccessClearDays", NumberCall<&FolderRecords::AccessClearDays>, "textctrlclear", ShownIn::Text,
     OptionControl::ClearDays, "30", "12", nullptr},
    {"AccessQuiet", FlagCall<&FolderRecords::AccessQuiet>, "quiet", ShownIn::Flag, OptionControl::Quiet, "1", "0",
     nullptr},
    {"AccessIgnoreFileTime", FlagCall<&FolderRecords::AccessIgnoreFileTime>, "ignorefiletime", ShownIn::Flag,
     OptionControl::IgnoreFileTime, "0", "1", nullptr},
    {"AccessBackupDisabled", FlagCall<&FolderRecords::AccessBackupDisabled>, "disabled", ShownIn::Flag,
     OptionControl::BackupDisabled, "0", "1", nullptr},
    {"AccessBackupPath", TextCall<&FolderRecords::AccessBackupPath>, "path", ShownIn::BackupList,
     OptionControl::Quiet, "", "/media/ann/Disk/dst3", "/dst/3"},
    {"StatusText", TextCall<&FolderRecords::StatusText>, "statustext", ShownIn::StatusLine, OptionControl::Quiet,
     "Preparing", "3 copied, 0 deleted, 0 errors.2026-01-02 10:11:12", nullptr},
};

TEST_F(FolderRecordsTest, TaskAccessorsReadWriteAndShowTheirKey)
{
    // Task (1, 1) is the second backup folder of a source that is not the selected one.
    const wxString taskGroup = "/workingfolders/_src_b/backupfolders/_dst_3/";
    for (const Accessor& a : TaskAccessors) {
        SCOPED_TRACE(a.name);
        ForgetShown();
        const wxString expectedRead = a.storedAtTask ? a.storedAtTask : a.passedDefault;

        EXPECT_EQ(a.call(records, 1, 1, true, false, a.passedDefault), expectedRead);
        EXPECT_EQ(Shown(view, a, 1), expectedRead);

        SettingsEntries expected = AllSettings();
        expected[taskGroup + a.key] = a.written;
        EXPECT_EQ(a.call(records, 1, 1, true, true, a.written), a.written);
        EXPECT_EQ(AllSettings(), expected);
        EXPECT_EQ(Shown(view, a, 1), a.written);
        EXPECT_EQ(a.call(records, 1, 1, false, false, a.passedDefault), a.written);
    }
}

TEST_F(FolderRecordsTest, TaskAccessorsWithoutAKeyTouchNothingAndShowTheValue)
{
    struct Indexes {
        int source;
        int backup;
    };
    // number of sources; negative source; number of backup groups; negative backup;
    // a backup index that exists only in another source
    const Indexes outside[] = {{3, 0}, {-1, 0}, {1, 2}, {1, -1}, {0, 1}};
    const SettingsEntries before = AllSettings();
    for (const Accessor& a : TaskAccessors) {
        for (const Indexes& at : outside) {
            SCOPED_TRACE(wxString::Format("%s at (%d, %d)", a.name, at.source, at.backup).utf8_string());
            ForgetShown();
            EXPECT_EQ(a.call(records, at.source, at.backup, true, false, a.written), a.written);
            EXPECT_EQ(Shown(view, a, at.backup), a.written);
            EXPECT_EQ(a.call(records, at.source, at.backup, true, true, a.written), a.written);
            EXPECT_EQ(Shown(view, a, at.backup), a.written);
        }
    }
    EXPECT_EQ(AllSettings(), before);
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
        const long result = c.minutes ? records.AccessEveryMinutes(0, 0, true, true, c.written)
                                      : records.AccessClearDays(0, 0, true, true, c.written);
        EXPECT_EQ(wxString::Format("%ld", result), c.stored);
        EXPECT_EQ(AllSettings()[task + (c.minutes ? "textctrlevery" : "textctrlclear")], c.stored);
        EXPECT_EQ(view.texts[c.minutes ? OptionControl::EveryMinutes : OptionControl::ClearDays], c.stored);
    }
}

TEST_F(FolderRecordsTest, NumbersBeyondThirtyTwoBitsAreShownAsStored)
{
    EXPECT_EQ(records.AccessEveryMinutes(0, 0, true, true, 5000000000L), 5000000000L);
    EXPECT_EQ(view.texts[OptionControl::EveryMinutes], "5000000000");
    EXPECT_EQ(records.AccessEveryMinutes(0, 0, true, false, 60), 5000000000L);
    EXPECT_EQ(view.texts[OptionControl::EveryMinutes], "5000000000");
}

TEST_F(FolderRecordsTest, SourcePathIsTrimmedAndNeverStoredEmpty)
{
    const wxString key = "/workingfolders/_src_a/path";
    EXPECT_EQ(records.AccessSourcePath(0, true, true, "/home/ann/Work  \t"), "/home/ann/Work");
    EXPECT_EQ(AllSettings()[key], "/home/ann/Work");
    EXPECT_EQ(view.sourcePaths[0], "/home/ann/Work");
    // only trailing white space goes
    EXPECT_EQ(records.AccessSourcePath(0, false, true, " /home/ann/Work"), " /home/ann/Work");
    records.AccessSourcePath(0, false, true, "/home/ann/Work");

    const SettingsEntries before = AllSettings();
    for (const char* empty : {"", "   "}) {
        SCOPED_TRACE(empty);
        view.sourcePaths.clear();
        EXPECT_EQ(records.AccessSourcePath(0, true, true, empty), "/home/ann/Work");
        EXPECT_EQ(view.sourcePaths[0], "/home/ann/Work");
    }
    EXPECT_EQ(records.AccessSourcePath(3, false, true, "/home/ann/Other "), "/home/ann/Other");
    EXPECT_EQ(AllSettings(), before);
    EXPECT_EQ(records.AccessSourcePath(1, false, false, ""), "/src/b");
}

TEST_F(FolderRecordsTest, EmptyBackupPathIsNeitherStoredNorRead)
{
    const SettingsEntries before = AllSettings();
    EXPECT_EQ(records.AccessBackupPath(1, 1, true, true, ""), "");
    EXPECT_EQ(AllSettings(), before);
    EXPECT_TRUE(view.backupPaths.empty());
}

TEST_F(FolderRecordsTest, SourceLevelAccessors)
{
    const SettingsEntries before = AllSettings();
    // without a key: nothing stored, the value comes back and is shown
    EXPECT_TRUE(records.AccessSourceDisabled(3, true, true, true));
    EXPECT_TRUE(view.flags[OptionControl::SourceDisabled]);
    EXPECT_EQ(records.AccessSelectedBackup(-1, true, 4), 4);
    EXPECT_EQ(records.AccessSelectedBackup(3, false, 7), 7);
    EXPECT_EQ(AllSettings(), before);

    EXPECT_FALSE(records.AccessSourceDisabled(1, true, false, false));
    EXPECT_TRUE(records.AccessSourceDisabled(1, true, true, true));
    EXPECT_TRUE(view.flags[OptionControl::SourceDisabled]);
    EXPECT_EQ(records.AccessSelectedBackup(1, false, 0), 0);
    EXPECT_EQ(records.AccessSelectedBackup(1, true, 1), 1);
    EXPECT_EQ(records.AccessSelectedSource(false, 0), 0);
    EXPECT_EQ(records.AccessSelectedSource(true, 2), 2);

    SettingsEntries expected = before;
    expected["/workingfolders/_src_b/disabled"] = "1";
    expected["/workingfolders/_src_b/indexbackupfolder"] = "1";
    expected["/global/indexworkingfolder"] = "2";
    EXPECT_EQ(AllSettings(), expected);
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
    FolderRecords alone;  // no window, nothing to show values in
    Names loaded;
    for (const PathGroup& group : alone.Sources().Load())
        loaded.push_back((group.name + "=" + group.path).utf8_string());
    EXPECT_EQ(loaded, Names({"C__Alpha=/srv/alpha", "c__data=/srv/data", "D__Work=/srv/work"}));
    EXPECT_EQ(alone.SourceCount(), 3);
    EXPECT_TRUE(alone.AccessWhenStart(0, 0, true, false, false));  // show without a window: no effect
    EXPECT_EQ(alone.AccessSourcePath(2, true, false, ""), "/srv/work");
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
    wxConfigBase::Get()->Write("/workingfolders/_src_b/backupfolders/_dst_2/textctrlexclude",
                               "*.TMP;;*\\Cache\\*, ~*|");
    const engine::ExclusionMasks masks(records.AccessExcludeText(1, 0, false, false, DefaultMasks));
    ASSERT_EQ(masks.Masks().size(), 3u);
    EXPECT_EQ(masks.Masks()[0], "*.tmp");
    EXPECT_EQ(masks.Masks()[1], "*/cache/*");
    EXPECT_EQ(masks.Masks()[2], " ~*");

    // a read without a key gives the default; a write leaves the stored text of others alone
    EXPECT_EQ(records.AccessExcludeText(3, 0, true, false, DefaultMasks), DefaultMasks);
    records.AccessExcludeText(1, 1, false, true, "*.iso");
    EXPECT_EQ(engine::ExclusionMasks(records.AccessExcludeText(1, 0, false, false, DefaultMasks)).Masks(), masks.Masks());

    // a task without a text of its own gets the default masks
    const engine::ExclusionMasks defaults(records.AccessExcludeText(0, 0, false, false, DefaultMasks));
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
        EXPECT_EQ(records.StatusText(1, 0, true, false, ""), c.greeting);
        EXPECT_EQ(view.status, c.greeting);
        EXPECT_EQ(records.StatusText(1, 1, false, true, ""), c.greeting);
        EXPECT_EQ(AllSettings()["/workingfolders/_src_b/backupfolders/_dst_3/statustext"], c.greeting);
        // without a key the greeting is shown and nothing stored
        view.status.clear();
        EXPECT_EQ(records.StatusText(3, 0, true, true, ""), c.greeting);
        EXPECT_EQ(view.status, c.greeting);
    }
}

}  // namespace
