// The option controls of the selected task: loading, saving, the boxes that store at once,
// the clearing warning and what happens where there is no task to act on.
#include "AnnsSettings.h"
#include "FolderDialogs.h"
#include "MainFramePeer.h"
#include "SettingsProbe.h"
#include "ShownOptions.h"
#include "WindowCommands.h"
#include "WindowFixture.h"

#include "settings/SettingsFile.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

namespace {

class TaskOptionsTest : public WindowFixture {
protected:
    // The settings have to be in place before the window opens, because opening it already shows
    // the first task from them.
    void OpenAnnsWindow(int language = -1)
    {
        WriteSettings(AnnsSettings);
        OpenWindow(language);
    }
    // Looks the key up in a temporary copy, where a missing key gives an empty text. A test that
    // must tell "absent" from "empty" asks AllSettings().count() instead.
    wxString Stored(const wxString& key) const { return AllSettings()[key]; }
};

// What the window must show for the first task. Boxes are spelled "checked" or "unchecked", and
// the round-trip test relies on these two words to find the entries it has to turn around.
const OptionValues DiskTaskAsStored = {
    {"When start", "checked"},
    {"When exit", "checked"},
    {"Every", "unchecked"},
    {"minutes", "15"},
    {"Exclude", "unchecked"},
    {"wildcards", "*.iso;*.o"},
    {"Clear", "checked"},
    {"days", "7"},
    {"No warnings", "unchecked"},
    {"Ignore file time", "checked"},
    {"backup Disabled", "checked"},
    {"Keep replaced files", "checked"},
    {"versions days", "14"},
    {"status", "2 copied, 0 deleted, 0 errors.2026-03-01 09:30:00"},
};

// A function and not a constant like the table above, since the greeting holds the name of the
// user who runs the tests. The greeting is the English one, so it fits windows opened in that
// language.
OptionValues Defaults()
{
    return {
        {"When start", "unchecked"},
        {"When exit", "unchecked"},
        {"Every", "checked"},
        {"minutes", "60"},
        {"Exclude", "checked"},
        {"wildcards", "*\\~*;*\\tmp\\*;*\\temp\\*;*.tmp;*.bak;*\\Backup*;*\\Folder Settings\\*;*.ldb;*\\Thumbs.db"},
        {"Clear", "unchecked"},
        {"days", "30"},
        {"No warnings", "checked"},
        {"Ignore file time", "unchecked"},
        {"backup Disabled", "unchecked"},
        {"Keep replaced files", "unchecked"},
        {"versions days", "30"},
        {"status", ("Welcome, " + wxGetUserId() + "!").utf8_string()},
    };
}

TEST_F(TaskOptionsTest, EveryControlIsLoadedAndSavedForItsTask)
{
    OpenAnnsWindow();
    EXPECT_EQ(ShownOptions(*frame), DiskTaskAsStored);
    // The source's own box is not among the values ShownOptions returns, so it is checked apart.
    EXPECT_TRUE(Controls(frame).checkboxSourceDisabled->GetValue());
    EXPECT_EQ(Controls(frame).listboxBackup->GetSelection(), 0);

    // Turn every control around, then pick the other backup folder: the shown task is stored.
    for (wxCheckBox* box : {Controls(frame).checkboxStart, Controls(frame).checkboxExit, Controls(frame).checkboxEvery, Controls(frame).checkboxExclude,
                            Controls(frame).checkboxClear, Controls(frame).checkboxQuiet, Controls(frame).checkboxIgnoreFileTime,
                            Controls(frame).checkboxBackupDisabled, Controls(frame).checkboxSourceDisabled,
                            Controls(frame).checkboxVersions})
        box->SetValue(!box->GetValue());
    // Typed with a unit on purpose: the number in front is what gets stored, so "90 min" becomes
    // "90" while the wildcards below are kept letter for letter. ChangeValue sends no event, so
    // the edits wait in the controls until the other folder is chosen.
    Controls(frame).textctrlEvery->ChangeValue("90 min");
    Controls(frame).textctrlExclude->ChangeValue("*.mp3; *\\Cache\\*");
    Controls(frame).textctrlClear->ChangeValue("12 days");
    Controls(frame).textctrlVersions->ChangeValue("21 days");
    frame->SetStatusText("Source '/home/ann/Pictures' added.", 0);
    ChooseBackup(*frame, 1);

    const SettingsEntries stored = AllSettings();
    const wxString task = wxString(AnnsDiskTask) + "/";
    const std::pair<const char*, const char*> expected[] = {
        {"checkboxstart", "0"}, {"checkboxexit", "0"}, {"checkboxevery", "1"}, {"textctrlevery", "90"},
        {"checkboxexclude", "1"}, {"textctrlexclude", "*.mp3; *\\Cache\\*"}, {"checkboxclear", "0"},
        {"textctrlclear", "12"}, {"quiet", "1"}, {"ignorefiletime", "0"}, {"disabled", "0"},
        {"statustext", "Source '/home/ann/Pictures' added."}, {"path", "/media/ann/Disk/Documents"},
        {"checkboxversions", "0"}, {"textctrlversions", "21"},
    };
    // at() throws on a key that was not written, so a missing entry fails the test and is not
    // taken for an empty value.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored.at(task + key), value) << key;
    // These two belong to the source and not to the task: its disabled flag, turned around from
    // checked to "0", and the index of the backup folder now selected, which is already the new
    // one.
    EXPECT_EQ(stored.at(wxString(AnnsDocuments) + "/disabled"), "0");
    EXPECT_EQ(stored.at(wxString(AnnsDocuments) + "/indexbackupfolder"), "1");

    // The second task has only its path: it shows the defaults and the greeting.
    EXPECT_EQ(ShownOptions(*frame), Defaults());
    EXPECT_EQ(Controls(frame).listboxBackup->GetSelection(), 1);

    ChooseBackup(*frame, 0);
    // The expectation is derived from the first state: each box is flipped, as in "When start"
    // from checked to unchecked, and the typed fields then get their stored form, "90" for "90
    // min". The status is the line that stood there when the task was left.
    OptionValues edited = DiskTaskAsStored;
    for (auto& [name, value] : edited) {
        if (value == "checked" || value == "unchecked")
            value = value == "checked" ? "unchecked" : "checked";
    }
    edited["minutes"] = "90";
    edited["wildcards"] = "*.mp3; *\\Cache\\*";
    edited["days"] = "12";
    edited["versions days"] = "21";
    edited["status"] = "Source '/home/ann/Pictures' added.";
    EXPECT_EQ(ShownOptions(*frame), edited);
    // the second task got the defaults and the greeting written when it was left
    EXPECT_EQ(Stored(wxString(AnnsNasTask) + "/textctrlevery"), "60");
    EXPECT_EQ(Stored(wxString(AnnsNasTask) + "/statustext"), "Welcome, " + wxGetUserId() + "!");
    // ... but not the kept versions, which a file that never set them does not hold
    EXPECT_EQ(AllSettings().count(wxString(AnnsNasTask) + "/checkboxversions"), 0u);
    // count() is needed here, because Stored() would give an empty text for a missing key and for
    // an empty value alike.
    EXPECT_EQ(AllSettings().count(wxString(AnnsNasTask) + "/textctrlversions"), 0u);
}

// Blanks and a sign in front are accepted and reading ends at the first other character. Without
// digits the result is 0, which the minutes raise to their least value 1, while the days may be 0.
// So "abc" gives 1 minute, "-3" gives 0 days, and a number too large for a long gives the largest
// one.
TEST_F(TaskOptionsTest, NumbersAreReadAsStrtolReadsThemAndKeptInRange)
{
    OpenAnnsWindow();
    struct Case {
        const char* minutes;
        const char* days;
        const char* storedMinutes;
        const char* storedDays;
    };
    // The days of kept versions are read as the clearing days.
    const Case cases[] = {
        {"0", "-3", "1", "0"},       {"abc", "12 days", "1", "12"}, {"90 min", "", "90", "12"},
        {"  7", "+4", "7", "4"},     {"-20", "0", "1", "0"},        {"99999999999999999999", "45x", "9223372036854775807", "45"},
    };
    // The rows share one window and one store, so their order counts: the empty days of the third
    // row leave the "12" that the second row stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        Controls(frame).textctrlEvery->ChangeValue(c.minutes);
        Controls(frame).textctrlClear->ChangeValue(c.days);
        Controls(frame).textctrlVersions->ChangeValue(c.days);
        // Save is called directly, without selecting another task, so that the fields are not
        // loaded anew and the typed text can still be compared.
        MainFrameTestPeer::Options(*frame).Save(0, 0);
        EXPECT_EQ(Stored(wxString(AnnsDiskTask) + "/textctrlevery"), c.storedMinutes);
        EXPECT_EQ(Stored(wxString(AnnsDiskTask) + "/textctrlclear"), c.storedDays);
        EXPECT_EQ(Stored(wxString(AnnsDiskTask) + "/textctrlversions"), c.storedDays);
        // the text stays as typed until the task is loaded again
        EXPECT_EQ(Controls(frame).textctrlEvery->GetValue(), c.minutes);
    }
    // Only loading replaces the typed text with the stored number: "45x" becomes "45".
    MainFrameTestPeer::Options(*frame).Load(0, 0);
    EXPECT_EQ(Controls(frame).textctrlEvery->GetValue(), "9223372036854775807");
    EXPECT_EQ(Controls(frame).textctrlClear->GetValue(), "45");
    EXPECT_EQ(Controls(frame).textctrlVersions->GetValue(), "45");
}

// There are two ways to have no task: a source that has no backup folders, and a selected index
// that points at none of them. Both must end in the defaults, with no row selected in the list.
TEST_F(TaskOptionsTest, WithoutATaskTheDefaultsAreShownAndNothingIsStored)
{
    struct Case {
        const char* name;
        std::function<void(MainFrame&)> leaveTheTask;
    };
    const Case cases[] = {
        {"source without backup folders", [](MainFrame& f) { ChooseSource(f, 1); }},
        {"stored backup index past the end",
         [](MainFrame& f) {
             // The first source has two backup folders, with indexes 0 and 1, so 2 is the first
             // index past the end.
             f.Records().SetSelectedBackup(0, 2);
             f.Folders().SelectSource(0, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAnnsWindow();
        // Makes sure the task's own values were on screen, so that the defaults seen after leaving
        // it are the result of leaving.
        ASSERT_EQ(ShownOptions(*frame), DiskTaskAsStored);
        c.leaveTheTask(*frame);
        EXPECT_EQ(ShownOptions(*frame), Defaults());
        EXPECT_EQ(Controls(frame).listboxBackup->GetSelection(), wxNOT_FOUND);

        // Taken after the task was left, because selecting may itself write to the store; only the
        // clicks that follow must change nothing.
        const SettingsEntries before = AllSettings();
        for (wxCheckBox* box : {Controls(frame).checkboxExit, Controls(frame).checkboxQuiet, Controls(frame).checkboxIgnoreFileTime,
                                Controls(frame).checkboxBackupDisabled})
            SetBox(*frame, box, !box->GetValue());
        // The warning is shown even though there is no task to store the answer in. Answering OK
        // checks the box, and unchecking it afterwards must not ask again.
        wxTEST_DIALOG(SetBox(*frame, Controls(frame).checkboxClear, true), ExpectMessage(wxID_OK));
        SetBox(*frame, Controls(frame).checkboxClear, false);
        EXPECT_EQ(AllSettings(), before);
        CloseWindow();
    }
}

// The window opens without Ann's settings here. The boxes must still react to real clicks, but
// with no source there is no place to store them.
TEST_F(TaskOptionsTest, WithoutSourcesClicksStoreNothing)
{
    OpenWindow();
    const SettingsEntries before = AllSettings();
    for (wxCheckBox* box : {Controls(frame).checkboxExit, Controls(frame).checkboxQuiet, Controls(frame).checkboxIgnoreFileTime,
                            Controls(frame).checkboxBackupDisabled}) {
        Click(box);
        // A simulated click reaches the box through the event loop, so its new value has to be
        // waited for.
        ASSERT_TRUE(WaitUntil([box] { return box->GetValue(); })) << box->GetLabel();
    }
    // The wait belongs inside the macro: the dialog opens while the click is being handled, and
    // the expected answer must still be in force then. The extra parentheses make click and wait a
    // single macro argument.
    wxTEST_DIALOG((Click(Controls(frame).checkboxClear), WaitUntil([this] { return Controls(frame).checkboxClear->GetValue(); })),
                  ExpectMessage(wxID_OK));
    EXPECT_TRUE(Controls(frame).checkboxClear->GetValue());
    EXPECT_EQ(AllSettings(), before);
    // Without a source the line stays empty; the greeting belongs to a selected task that has no
    // text of its own.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
}

// Answers the clearing warning and notes what the store held for the box meanwhile.
class ExpectWarningBeforeStore : public ExpectMessage {
public:
    // Both the store and the text are kept by reference or pointer, so they must outlive the
    // expectation. The pointer lets the const OnInvoked hand its finding back to the test.
    ExpectWarningBeforeStore(const wxConfigBase& store, SeenMessage* seen, wxString* storedMeanwhile)
        : ExpectMessage(wxID_OK, seen), m_store(store), m_storedMeanwhile(storedMeanwhile) {}

protected:
    // Runs in place of showing the dialog, before the caller gets an answer. What the store holds
    // at this moment is therefore what was written before the user agreed.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_storedMeanwhile = ReadText(m_store, wxString(AnnsNasTask) + "/checkboxclear", "(absent)");
        return ExpectMessage::OnInvoked(dialog);
    }

private:
    const wxConfigBase& m_store;
    wxString* m_storedMeanwhile;
};

// The box "No warnings" is checked in the second task, yet the warning must come. The new value
// may reach the store only once the warning has been answered.
TEST_F(TaskOptionsTest, CheckingClearWarnsEvenWithNoWarningsThenStores)
{
    struct Case {
        int language;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "Warning",
         "Enable this checkbox will clear the backup folder\nby deleting all files which are not in source folder!"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "警告", "选中此项将清除备份目录中, 所有不在源目录中的文件!"},
    };
    for (const Case& c : cases) {
        OpenAnnsWindow(c.language);
        ChooseBackup(*frame, 1);
        // Both are defaults, since the second task has only its path stored. If either differed,
        // the click below would not test a warning that comes in spite of "No warnings".
        ASSERT_TRUE(Controls(frame).checkboxQuiet->GetValue());
        ASSERT_FALSE(Controls(frame).checkboxClear->GetValue());

        SeenMessage seen;
        wxString storedMeanwhile;
        wxTEST_DIALOG((Click(Controls(frame).checkboxClear), WaitUntil([this] { return Controls(frame).checkboxClear->GetValue(); })),
                      ExpectWarningBeforeStore(settings->Store(), &seen, &storedMeanwhile));
        EXPECT_EQ(seen.caption, wxString::FromUTF8(c.caption));
        EXPECT_EQ(seen.message, wxString::FromUTF8(c.text));
        // Masked, so that other style bits of the dialog do not matter.
        EXPECT_EQ(seen.style & (wxOK | wxICON_EXCLAMATION), wxOK | wxICON_EXCLAMATION);
        // The second task had no entry for the box, and "(absent)" is the fallback text. A "0" or
        // "1" here would mean that something was written before the answer.
        EXPECT_EQ(storedMeanwhile, "(absent)");
        EXPECT_EQ(Stored(wxString(AnnsNasTask) + "/checkboxclear"), "1");

        // Unchecking asks nothing (an unexpected dialog fails the test) and stores at once.
        Click(Controls(frame).checkboxClear);
        // Waits for the stored value and not for the box, as the box may change before its handler
        // has written.
        ASSERT_TRUE(WaitUntil([this] { return Stored(wxString(AnnsNasTask) + "/checkboxclear") == "0"; }));
        EXPECT_FALSE(Controls(frame).checkboxClear->GetValue());
        CloseWindow();
    }
}

TEST_F(TaskOptionsTest, TheClearingWarningSaysWhereDeletedFilesWaitWhenVersionsAreKept)
{
    struct Case {
        int language;
        bool keepVersions;
        const char* text;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, true,
         "Enable this checkbox will clear the backup folder\nby deleting all files which are not in source folder!\n\n"
         "Deleted files are not removed at once: they wait 14 days\nin the folder \".brisvane-versions\" of the backup "
         "folder."},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, true,
         "选中此项将清除备份目录中, 所有不在源目录中的文件!\n\n"
         "被删除的文件不会立即移除: 它们在备份目录的\n\".brisvane-versions\"文件夹中保留 14 天。"},
        {wxLANGUAGE_ENGLISH, false,
         "Enable this checkbox will clear the backup folder\nby deleting all files which are not in source folder!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpenAnnsWindow(c.language);
        ChooseBackup(*frame, 1);
        // The third case leaves the box unchecked while the days still read 14, which shows that
        // the box decides whether the added sentence appears.
        SetBox(*frame, Controls(frame).checkboxVersions, c.keepVersions);
        // 14 differs from the default of 30, so the number in the warning has to come from this
        // field.
        Controls(frame).textctrlVersions->ChangeValue("14");
        SeenMessage seen;
        wxTEST_DIALOG((Click(Controls(frame).checkboxClear), WaitUntil([this] { return Controls(frame).checkboxClear->GetValue(); })),
                      ExpectMessage(wxID_OK, &seen));
        EXPECT_EQ(seen.message, wxString::FromUTF8(c.text));
        CloseWindow();
    }
}

// Each click must change exactly one entry, the clicked box's key in the second task. Comparing
// the whole store also catches a value written to the first task or an unrelated option saved
// along with it.
TEST_F(TaskOptionsTest, BoxesThatStoreAtOnceStoreInTheSelectedTask)
{
    OpenAnnsWindow();
    ChooseBackup(*frame, 1);
    const std::pair<wxCheckBox*, const char*> boxes[] = {
        {Controls(frame).checkboxExit, "checkboxexit"},
        {Controls(frame).checkboxQuiet, "quiet"},
        {Controls(frame).checkboxIgnoreFileTime, "ignorefiletime"},
        {Controls(frame).checkboxBackupDisabled, "disabled"},
    };
    for (const auto& [box, key] : boxes) {
        // Taken anew for each box, since the store already holds the changes of the boxes before
        // it.
        const SettingsEntries before = AllSettings();
        // Worked out before the click turns the box around. "No warnings" starts checked, for
        // example, so "0" is expected for it.
        const bool checked = !box->GetValue();
        Click(box);
        ASSERT_TRUE(WaitUntil([&] { return AllSettings() != before; })) << key;
        SettingsEntries expected = before;
        expected[wxString(AnnsNasTask) + "/" + key] = checked ? "1" : "0";
        EXPECT_EQ(AllSettings(), expected);
    }
    // Boxes without a handler wait for the next save.
    const SettingsEntries before = AllSettings();
    // Both values differ from what is shown, so there would be something to store: the start box
    // is unchecked by default and the source was loaded as disabled.
    SetBox(*frame, Controls(frame).checkboxStart, true);
    SetBox(*frame, Controls(frame).checkboxSourceDisabled, false);
    EXPECT_EQ(AllSettings(), before);
}

// The line on screen belongs to the task being left. It must be written to that task before the
// new task's text replaces it, or the message would be lost or end up with the wrong task.
TEST_F(TaskOptionsTest, SelectingAnotherBackupStoresTheStatusLineFirst)
{
    OpenAnnsWindow();
    frame->SetStatusText("Backup '/media/ann/Disk/Documents' changed.", 0);
    ChooseBackup(*frame, 1);
    EXPECT_EQ(Stored(wxString(AnnsDiskTask) + "/statustext"), "Backup '/media/ann/Disk/Documents' changed.");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Welcome, " + wxGetUserId() + "!");

    // An empty status line is stored as the greeting.
    frame->SetStatusText("", 0);
    ChooseBackup(*frame, 0);
    // The empty line was left in the second task, so the greeting goes to that one; the first task
    // still has the message stored for it earlier.
    EXPECT_EQ(Stored(wxString(AnnsNasTask) + "/statustext"), "Welcome, " + wxGetUserId() + "!");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Backup '/media/ann/Disk/Documents' changed.");
}

TEST_F(TaskOptionsTest, AddingABackupFolderDropsUnsavedEdits)
{
    OpenAnnsWindow();
    Controls(frame).textctrlEvery->SetFocus();
    Controls(frame).textctrlEvery->SelectAll();
    // Types with real key events, as a user would, where ChangeValue would set the text without an
    // event.
    wxUIActionSimulator sim;
    sim.Text("5");
    ASSERT_TRUE(WaitUntil([this] { return Controls(frame).textctrlEvery->GetValue() == "5"; }));

    SeenDirDialog seen;
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_ADD), ExpectDirDialog("/srv/usb/ann/Documents", &seen));
    // 15 is the first task's stored value, while the default would be 60. So the typed 5 is gone
    // from the field, and the check below shows that it was not stored either.
    EXPECT_EQ(Controls(frame).textctrlEvery->GetValue(), "15");
    EXPECT_EQ(Stored(wxString(AnnsDiskTask) + "/textctrlevery"), "15");
}

}  // namespace
