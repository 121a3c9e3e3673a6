// Adding, changing, deleting and choosing source and backup folders through the window's
// buttons, with the folder dialogs and confirmations answered by the test.
#include "AnnsSettings.h"
#include "FolderDialogs.h"
#include "MainFramePeer.h"
#include "SettingsProbe.h"
#include "ShownOptions.h"
#include "WindowCommands.h"
#include "WindowFixture.h"

#include <wx/button.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

// Presses the window's folder buttons while an expectation answers the dialog each opens, then
// compares the lists and controls, the status text and the stored entries. Most tests write a
// settings text first, because the window fills its lists from the store. Where nothing may
// change, one DescribeWindowAndStore() text taken before the press is compared with one taken
// after it. Tests that loop over cases close the window at the end of each pass, so the next pass
// can write its settings and open a fresh one. Restart() shows whether a change also survives in
// the settings file.
class FolderManagementTest : public WindowFixture {
protected:
    // Callers that leave the language out compare against the English texts.
    void OpenAnnsWindow(int language = -1)
    {
        WriteSettings(AnnsSettings);
        OpenWindow(language);
    }
    // Restarts the program over the same settings file.
    void Restart()
    {
        // The old window goes before the store is reopened, so the new one is filled from the file
        // and not from anything the old session still held in memory.
        CloseWindow();
        settings->Reopen();
        OpenWindow();
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    // A missing key reads as empty text, because operator[] adds it to the returned map; comparing
    // with "0" therefore also fails when the entry is absent.
    wxString Stored(const wxString& key) const { return AllSettings()[key]; }
};

// Ann's settings with another stored backup selection of her Documents.
std::string AnnsSettingsWithSelectedBackup(const std::string& index)
{
    // Replaces the first "indexbackupfolder=0" only, so "7" gives "indexbackupfolder=7". The text
    // must occur in AnnsSettings: otherwise find() returns npos and replace() throws
    // std::out_of_range.
    std::string ini = AnnsSettings;
    const std::string stored = "indexbackupfolder=0";
    ini.replace(ini.find(stored), stored.size(), "indexbackupfolder=" + index);
    return ini;
}

// The literals hold UTF-8 bytes. Building a wxString straight from a char pointer would decode
// them by the current locale, so the conversion is spelled out.
const wxString Chinese(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// Runs four buttons in two languages with two answers, sixteen dialogs in all. The second answer
// is a folder already listed in other letter case, such as "/HOME/ann/music" beside
// "/home/ann/Music"; accepting it must count as a repeat and add or change nothing.
TEST_F(FolderManagementTest, DialogsAskAndCancellingOrARepeatedFolderChangesNothing)
{
    struct Case {
        int button;
        const char* english;
        const char* chinese;
        bool fullStyle;          // the directory selector's default style, else the new-folder button alone
        const char* alreadyListed;  // differs from a listed entry in letter case only
    };
    const Case cases[] = {
        {ID_SOURCE_ADD, "Add a source folder:", "添加源目录:", false, "/HOME/ann/music"},
        {ID_SOURCE_CHANGE, "Select a source folder:", "请选择源目录:", true,
         "/home/ann/MUSIC"},
        {ID_BACKUP_ADD, "Add a backup folder for '/home/ann/Documents':", "添加'/home/ann/Documents'的备份目录:", false, "/SRV/nas/ann/documents"},
        {ID_BACKUP_CHANGE, "Select a backup folder for \"/home/ann/Documents\":",
         "请选择 /home/ann/Documents 的备份目录:", true, "/srv/NAS/ann/Documents"},
    };
    for (int language : {int(wxLANGUAGE_ENGLISH), int(wxLANGUAGE_CHINESE_SIMPLIFIED)}) {
        OpenAnnsWindow(language);
        for (const Case& c : cases) {
            for (const char* answer : {"", c.alreadyListed}) {
                SCOPED_TRACE(wxString::Format("button %d, answer '%s'", c.button, answer).utf8_string());
                // Taken anew for each press, so a failure points at the one dialog that caused the
                // change.
                const std::string before = DescribeWindowAndStore(*frame);
                SeenDirDialog seen;
                // An empty answer makes *answer the terminating null, so the dialog ends with
                // Cancel; a folder ends it with OK.
                wxTEST_DIALOG(PressButton(*frame, c.button),
                              ExpectDirDialog(answer, &seen, *answer ? wxID_OK : wxID_CANCEL));
                EXPECT_EQ(DescribeWindowAndStore(*frame), before);
                const bool english = language == wxLANGUAGE_ENGLISH;
                EXPECT_EQ(seen.message, english ? wxString(c.english) : Chinese(c.chinese));
                // The default style combines several bits. Comparing the masked value with the
                // whole constant demands all of them, where a bare mask test would already pass on
                // one shared bit.
                EXPECT_EQ((seen.style & wxDD_DEFAULT_STYLE) == wxDD_DEFAULT_STYLE, c.fullStyle) << seen.style;
            }
        }
        CloseWindow();
    }
}

// A source's group is named when it is added and keeps that name. After the change to Papers the
// path still sits in the group of Documents, and with it the backups and options stored there.
TEST_F(FolderManagementTest, ChangingASourceKeepsItsGroupOptionsBackupsAndPlace)
{
    struct Case {
        int language;
        wxString status;
    };
    // The two languages name different folders: the English text gives the old one, the Chinese
    // text the new one.
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "Source '/home/ann/Documents' changed."},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, Chinese("新源目录'/home/ann/Papers'")},
    };
    for (const Case& c : cases) {
        OpenAnnsWindow(c.language);
        SettingsEntries expected = AllSettings();
        // Only this entry may differ. Comparing the complete map later also catches a renamed
        // group, a lost option or an extra key.
        expected[wxString(AnnsDocuments) + "/path"] = "/home/ann/Papers";
        const OptionValues options = ShownOptions(*frame);

        SeenDirDialog seen;
        wxTEST_DIALOG(PressButton(*frame, ID_SOURCE_CHANGE), ExpectDirDialog("/home/ann/Papers", &seen));

        EXPECT_EQ(SourceListTexts(*frame), Names({"/home/ann/Papers", "/home/ann/Music"}));
        EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), "/home/ann/Papers");
        EXPECT_EQ(BackupListTexts(*frame), Names({"/media/ann/Disk/Documents", "/srv/nas/ann/Documents"}));
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(AllSettings(), expected);
        // The status text is among the shown options, so the expected message is put into the
        // earlier snapshot; all other options must match it as they were.
        OptionValues withMessage = options;
        withMessage["status"] = c.status.utf8_string();
        EXPECT_EQ(ShownOptions(*frame), withMessage);

        // the changed entry still addresses its own group
        ChooseSource(*frame, 1);
        ChooseSource(*frame, 0);
        EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), "/home/ann/Papers");
        // Going to Music and back loads the group again. Two backups and 15 minutes show that the
        // entry at position 0 still leads to the old group.
        EXPECT_EQ(Controls(frame).listboxBackup->GetCount(), 2u);
        EXPECT_EQ(Controls(frame).textctrlEvery->GetValue(), "15");
        CloseWindow();
    }
}

// With nothing listed, Change acts as Add: it creates an entry and reports it as added, though the
// dialog still asks with the wording of Change.
TEST_F(FolderManagementTest, ChangeOnEmptyListsCreatesTheFirstEntries)
{
    OpenWindow();
    const SettingsEntries empty = AllSettings();
    SeenDirDialog seen;
    wxTEST_DIALOG(PressButton(*frame, ID_SOURCE_CHANGE), ExpectDirDialog("/home/ann/Documents", &seen));
    EXPECT_EQ(SourceListTexts(*frame), Names({"/home/ann/Documents"}));
    EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), "/home/ann/Documents");
    EXPECT_EQ(Status(), "Source '/home/ann/Documents' added.");
    SettingsEntries expected = empty;
    // The first source made by Change gets the fixed group name "1" and the first backup below it
    // "0", not a name derived from the path as Add gives.
    expected["/workingfolders/1/path"] = "/home/ann/Documents";
    EXPECT_EQ(AllSettings(), expected);

    // The same record is filled again by this dialog, so the message checked next belongs to the
    // backup question.
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_CHANGE), ExpectDirDialog("/media/ann/Disk/Documents", &seen));
    EXPECT_EQ(seen.message, "Select a backup folder for \"/home/ann/Documents\":");
    EXPECT_EQ(BackupListTexts(*frame), Names({"/media/ann/Disk/Documents"}));
    EXPECT_EQ(Status(), "Backup '/media/ann/Disk/Documents' added.");
    expected["/workingfolders/1/backupfolders/0/path"] = "/media/ann/Disk/Documents";
    EXPECT_EQ(AllSettings(), expected);

    Restart();
    EXPECT_EQ(SourceListTexts(*frame), Names({"/home/ann/Documents"}));
    EXPECT_EQ(BackupListTexts(*frame), Names({"/media/ann/Disk/Documents"}));
    EXPECT_EQ(Controls(frame).listboxBackup->GetSelection(), 0);
}

// A slash becomes an underscore in a group name, so "/home/ann/a/b" and "/home/ann/a_b" both give
// "_home_ann_a_b". The later one gets "~2" appended; without that, both folders would share one
// group and the second would overwrite the first.
TEST_F(FolderManagementTest, FoldersWithTheSameDerivedGroupNameStayApartAfterARestart)
{
    OpenWindow();
    SeenDirDialog seen;
    for (const char* path : {"/home/ann/a/b", "/home/ann/a_b"}) {
        // The wait stands inside the macro so that the expectation is still in force when the
        // click is handled and the dialog opens. The extra parentheses keep the comma from
        // splitting the macro's arguments.
        wxTEST_DIALOG((Click(Controls(frame).buttonSourceAdd),
                       WaitUntil([&] { return Controls(frame).comboboxSource->FindString(path) != wxNOT_FOUND; })),
                      ExpectDirDialog(path, &seen));
        EXPECT_EQ(Status(), wxString("Source '") + path + "' added.");
    }
    // A newly added source becomes the selected one: the second stands at position 1.
    EXPECT_EQ(Stored("/global/indexworkingfolder"), "1");
    // two backup folders of the second source meet as well
    for (const char* path : {"/media/ann/x/y", "/media/ann/x_y"}) {
        wxTEST_DIALOG((Click(Controls(frame).buttonBackupAdd),
                       WaitUntil([&] { return Controls(frame).listboxBackup->FindString(path) != wxNOT_FOUND; })),
                      ExpectDirDialog(path, &seen));
    }
    // Set on a task of the "~2" source; the last check of this test finds it there again after the
    // restart.
    Controls(frame).checkboxStart->SetValue(true);
    ChooseSource(*frame, 0);  // stores the second source's shown task

    EXPECT_EQ(SettingsSubgroups("/workingfolders"), Names({"_home_ann_a_b", "_home_ann_a_b~2"}));
    EXPECT_EQ(Stored("/workingfolders/_home_ann_a_b/path"), "/home/ann/a/b");
    EXPECT_EQ(Stored("/workingfolders/_home_ann_a_b~2/path"), "/home/ann/a_b");
    EXPECT_EQ(SettingsSubgroups("/workingfolders/_home_ann_a_b~2/backupfolders"),
              Names({"_media_ann_x_y", "_media_ann_x_y~2"}));

    Restart();
    EXPECT_EQ(SourceListTexts(*frame), Names({"/home/ann/a/b", "/home/ann/a_b"}));
    // Both backups were added to the second source, so the first must show none, although their
    // group names start alike.
    EXPECT_EQ(BackupListTexts(*frame), Names());
    ChooseSource(*frame, 1);
    EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), "/home/ann/a_b");
    // Sorted so that the comparison does not depend on which of the two groups the store lists
    // first.
    Names backups = BackupListTexts(*frame);
    std::sort(backups.begin(), backups.end());
    EXPECT_EQ(backups, Names({"/media/ann/x/y", "/media/ann/x_y"}));
    EXPECT_TRUE(Controls(frame).checkboxStart->GetValue());
}

// The selection keeps its position and so lands on the entry that moves up. Deleting 1 of
// Documents, Music, Pictures leaves Pictures at 1; deleting 2 leaves no entry there, and the
// selection returns to 0.
TEST_F(FolderManagementTest, DeletingASourceSelectsTheFollowingEntryOrTheFirst)
{
    // The appended group header must begin a line, so this relies on AnnsSettings ending with a
    // line break.
    const std::string threeSources = std::string(AnnsSettings) + "[workingfolders/_home_ann_Pictures]\n"
                                                                 "path=/home/ann/Pictures\n";
    struct Case {
        int selected;
        const char* deleted;
        const char* nowSelected;
        const char* storedIndex;
    };
    // store order: Documents, Music, Pictures
    const Case cases[] = {
        {0, "/home/ann/Documents", "/home/ann/Music", "0"},
        {1, "/home/ann/Music", "/home/ann/Pictures", "1"},
        {2, "/home/ann/Pictures", "/home/ann/Documents", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        WriteSettings(threeSources);
        OpenWindow();
        ChooseSource(*frame, c.selected);
        SeenMessage seen;
        wxTEST_DIALOG(PressButton(*frame, ID_SOURCE_DELETE), ExpectMessage(wxID_YES, &seen));
        EXPECT_EQ(seen.caption, "Confirm deletion");
        EXPECT_EQ(seen.message, wxString("Delete settings of source folder\n'") + c.deleted + "'?");
        // Masked, because the message box may carry further style bits that do not matter here.
        EXPECT_EQ(seen.style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
        const Names left = SourceListTexts(*frame);
        EXPECT_EQ(std::count(left.begin(), left.end(), c.deleted), 0);
        EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), c.nowSelected);
        EXPECT_EQ(Stored("/global/indexworkingfolder"), c.storedIndex);
        // Searches for the path as part of each value, so a reference left inside a longer text is
        // found too.
        for (const auto& [key, value] : AllSettings())
            EXPECT_EQ(value.Find(c.deleted), wxNOT_FOUND) << key << " still refers to the deleted source";
        CloseWindow();
    }
}

TEST_F(FolderManagementTest, DeletingTheOnlySourceLeavesEmptyListsAndIndexZero)
{
    WriteSettings("[global]\nindexworkingfolder=0\n[workingfolders/_home_ann_Music]\npath=/home/ann/Music\n"
                  "[workingfolders/_home_ann_Music/backupfolders/_media_ann_Disk_Music]\n"
                  "path=/media/ann/Disk/Music\ncheckboxevery=0\n");
    OpenWindow(wxLANGUAGE_CHINESE_SIMPLIFIED);
    SeenMessage seen;
    wxTEST_DIALOG((Click(Controls(frame).buttonSourceDelete), WaitUntil([this] { return Controls(frame).comboboxSource->IsListEmpty(); })),
                  ExpectMessage(wxID_YES, &seen));
    EXPECT_EQ(seen.caption, Chinese("请确认"));
    EXPECT_EQ(seen.message, Chinese("取消对此源目录\n'/home/ann/Music'的备份设置吗?"));
    EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), "");
    EXPECT_TRUE(Controls(frame).listboxBackup->IsEmpty());
    // The deleted task had this option stored as 0. A checked box shows that the window went back
    // to the default and does not keep the deleted task's value.
    EXPECT_TRUE(Controls(frame).checkboxEvery->GetValue());
    // The source's whole group is gone, including its backup folders; the index is the only entry
    // left.
    EXPECT_EQ(AllSettings(), SettingsEntries({{"/global/indexworkingfolder", "0"}}));

    // Nothing is left for the other buttons to act on: no dialog, nothing stored.
    const std::string before = DescribeWindowAndStore(*frame);
    // The source Add and Change buttons are not in this list, since both work without a source:
    // Change on an empty list creates one.
    for (int button : {ID_SOURCE_DELETE, ID_BACKUP_ADD, ID_BACKUP_CHANGE, ID_BACKUP_DELETE})
        PressButton(*frame, button);
    EXPECT_EQ(DescribeWindowAndStore(*frame), before);
}

// The stored index is a position, not a folder. With 1 selected, adding Copies moves the disk
// folder from 0 to 1, so the selection passes from the nas folder to the disk folder, whose
// interval of 15 is then shown.
TEST_F(FolderManagementTest, AddingABackupFolderRebuildsTheListInStoreOrder)
{
    OpenAnnsWindow();
    ChooseBackup(*frame, 1);
    SeenDirDialog seen;
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_ADD), ExpectDirDialog("/home/ann/Copies/Documents", &seen));
    // the new group sorts first; the stored position 1 is still the selected one
    EXPECT_EQ(BackupListTexts(*frame), Names({"/home/ann/Copies/Documents", "/media/ann/Disk/Documents",
                                                      "/srv/nas/ann/Documents"}));
    EXPECT_EQ(Controls(frame).listboxBackup->GetSelection(), 1);
    EXPECT_EQ(Stored(wxString(AnnsDocuments) + "/indexbackupfolder"), "1");
    EXPECT_EQ(Controls(frame).textctrlEvery->GetValue(), "15");
    EXPECT_EQ(Status(), "Backup '/home/ann/Copies/Documents' added.");
    // the new task has nothing but its path: every option at its default
    const wxString newGroup = "/workingfolders/_home_ann_Documents/backupfolders/_home_ann_Copies_Documents";
    for (const auto& [key, value] : AllSettings()) {
        if (key.StartsWith(newGroup + "/")) {
            EXPECT_EQ(key, newGroup + "/path");
        }
    }
    // Selecting the new task shows how missing entries appear: 60 minutes and the warnings option
    // checked.
    ChooseBackup(*frame, 0);
    OptionValues defaults = ShownOptions(*frame);
    EXPECT_EQ(defaults["minutes"], "60");
    EXPECT_EQ(defaults["No warnings"], "checked");
}

// Index 7 lies outside the two stored folders and also outside the three after adding. It is
// rewritten to 0; the new folder, at position 2, is not selected.
TEST_F(FolderManagementTest, AddingABackupFolderWithAStoredIndexPastTheEndStartsAtZero)
{
    WriteSettings(AnnsSettingsWithSelectedBackup("7"));
    OpenWindow(wxLANGUAGE_CHINESE_SIMPLIFIED);
    SeenDirDialog seen;
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_ADD), ExpectDirDialog("/srv/usb/ann", &seen));
    EXPECT_EQ(Stored(wxString(AnnsDocuments) + "/indexbackupfolder"), "0");
    EXPECT_EQ(Controls(frame).listboxBackup->GetSelection(), 0);
    EXPECT_EQ(BackupListTexts(*frame),
              Names({"/media/ann/Disk/Documents", "/srv/nas/ann/Documents", "/srv/usb/ann"}));
    EXPECT_EQ(Status(), Chinese("备份目录'/srv/usb/ann'已添加"));
}

// Like a source, a backup folder keeps its group name when its path changes, so only the path
// entry below AnnsDiskTask may differ.
TEST_F(FolderManagementTest, ChangingABackupFolderKeepsItsGroupAndOptions)
{
    struct Case {
        int language;
        wxString status;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "Backup '/media/ann/Disk/Documents' changed."},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, Chinese("新备份目录'/media/ann/Stick/Documents'")},
    };
    for (const Case& c : cases) {
        OpenAnnsWindow(c.language);
        SettingsEntries expected = AllSettings();
        expected[wxString(AnnsDiskTask) + "/path"] = "/media/ann/Stick/Documents";
        SeenDirDialog seen;
        wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_CHANGE), ExpectDirDialog("/media/ann/Stick/Documents", &seen));
        EXPECT_EQ(BackupListTexts(*frame), Names({"/media/ann/Stick/Documents", "/srv/nas/ann/Documents"}));
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(AllSettings(), expected);
        CloseWindow();
    }
}

// Here the index is negative. -4 addresses no entry, so Change takes the first one, yet leaves the
// stored -4 as it is, unlike Add, which stores a valid position.
TEST_F(FolderManagementTest, ChangingABackupFolderWithAStoredIndexPastTheEndChangesTheFirst)
{
    WriteSettings(AnnsSettingsWithSelectedBackup("-4"));
    OpenWindow();
    SeenDirDialog seen;
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_CHANGE), ExpectDirDialog("/media/ann/Stick", &seen));
    EXPECT_EQ(BackupListTexts(*frame), Names({"/media/ann/Stick", "/srv/nas/ann/Documents"}));
    EXPECT_EQ(Stored(wxString(AnnsDiskTask) + "/path"), "/media/ann/Stick");
    EXPECT_EQ(Stored(wxString(AnnsDocuments) + "/indexbackupfolder"), "-4");
}

TEST_F(FolderManagementTest, DeletingABackupFolderAsksAndOnlyYesDeletes)
{
    OpenAnnsWindow();
    ChooseBackup(*frame, 1);
    // Taken after the second folder is chosen, because choosing may itself alter the window and
    // the store.
    const std::string before = DescribeWindowAndStore(*frame);
    SeenMessage seen;
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_DELETE), ExpectMessage(wxID_NO, &seen));
    EXPECT_EQ(DescribeWindowAndStore(*frame), before);
    EXPECT_EQ(seen.caption, "Confirm deletion");
    EXPECT_EQ(seen.message, "Delete backup folder\n'/srv/nas/ann/Documents'?");
    EXPECT_EQ(seen.style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);

    // the last entry goes: the first is selected
    wxTEST_DIALOG((Click(Controls(frame).buttonBackupDelete), WaitUntil([this] { return Controls(frame).listboxBackup->GetCount() == 1; })),
                  ExpectMessage(wxID_YES));
    EXPECT_EQ(BackupListTexts(*frame), Names({"/media/ann/Disk/Documents"}));
    // Position 1 no longer exists after the deletion, so both the list and the stored index fall
    // back to 0.
    EXPECT_EQ(Controls(frame).listboxBackup->GetSelection(), 0);
    EXPECT_EQ(Stored(wxString(AnnsDocuments) + "/indexbackupfolder"), "0");
    EXPECT_EQ(SettingsSubgroups(wxString(AnnsDocuments) + "/backupfolders"), Names({"_media_ann_Disk_Documents"}));
    EXPECT_EQ(Controls(frame).textctrlEvery->GetValue(), "15");

    // the only entry goes; then there is nothing to delete
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_DELETE), ExpectMessage(wxID_YES));
    EXPECT_TRUE(Controls(frame).listboxBackup->IsEmpty());
    EXPECT_FALSE(AllSettings().count(wxString(AnnsDiskTask) + "/path"));
    // With no task left, the interval shows its default of 60 and not the 15 of the deleted task.
    EXPECT_EQ(Controls(frame).textctrlEvery->GetValue(), "60");
    const std::string empty = DescribeWindowAndStore(*frame);
    PressButton(*frame, ID_BACKUP_DELETE);
    EXPECT_EQ(DescribeWindowAndStore(*frame), empty);
}

// The edits of the shown task are written while its source is still the current one. Stored after
// the switch, they would be lost or land in the group of Music.
TEST_F(FolderManagementTest, ChoosingASourceStoresTheShownOneFirst)
{
    OpenAnnsWindow();
    // ChangeValue() sends no text event, and setting a checkbox from code sends none either, so
    // only the change of source can bring these values into the store.
    Controls(frame).textctrlClear->ChangeValue("3");
    Controls(frame).checkboxSourceDisabled->SetValue(false);
    ChooseSource(*frame, 1);
    EXPECT_EQ(Stored(wxString(AnnsDiskTask) + "/textctrlclear"), "3");
    EXPECT_EQ(Stored(wxString(AnnsDocuments) + "/disabled"), "0");
    EXPECT_EQ(Stored("/global/indexworkingfolder"), "1");
    EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), "/home/ann/Music");
    EXPECT_TRUE(Controls(frame).listboxBackup->IsEmpty());
    // Music has no backup folder, so the field returns to its default of 30; a remaining 3 would
    // be the value typed for Documents.
    EXPECT_EQ(Controls(frame).textctrlClear->GetValue(), "30");
}

}  // namespace
