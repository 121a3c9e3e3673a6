// What the window does about values that would lose data: a days entry that is no number,
// a backup folder that contains its source, settings that cannot be saved at the close.
#include "DialogHooks.h"
#include "FolderDialogs.h"
#include "IniText.h"
#include "MainFramePeer.h"
#include "SettingsProbe.h"
#include "WindowCommands.h"
#include "WindowFixture.h"

#include "settings/SettingsStore.h"
#include "text/SettingsTexts.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/SessionLog.h"

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <cstdio>

namespace {

class SettingsFaultsTest : public WindowFixture {
protected:
    // One source below the scratch folder with one task whose backup folder is `backup`.
    void OpenWithBackup(const wxString& backup)
    {
        wxMkdir(scratch / "src");
        wxMkdir(scratch / "out");
        IniText ini;
        ini.Source("s0", scratch / "src").Task("s0", "b0", backup, {{"textctrlclear", "30"}, {"textctrlversions", "30"}});
        WriteSettings(ini.Text());
        OpenWindow(wxLANGUAGE_ENGLISH);
    }
    wxString StoredDays(const char* key) const { return AllSettings()[wxString("/workingfolders/s0/backupfolders/b0/") + key]; }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
};

TEST_F(SettingsFaultsTest, ADaysEntryThatIsNoNumberKeepsTheStoredDaysAndTheBoxSaysSo)
{
    OpenWithBackup(scratch / "out");
    const std::pair<wxTextCtrl*, const char*> daysBoxes[] = {
        {Controls(frame).textctrlClear, "textctrlclear"},
        {Controls(frame).textctrlVersions, "textctrlversions"},
    };
    for (const auto& [box, key] : daysBoxes) {
        for (const char* entry : {"", "abc", "  days"}) {
            SCOPED_TRACE(std::string(key) + " " + entry);
            box->SetValue(entry);  // as typed: the box hears of it
            EXPECT_EQ(box->GetToolTipText(), DaysEntryKept(entry, 30));
            MainFrameTestPeer::Options(*frame).Save(0, 0);
            EXPECT_EQ(StoredDays(key), "30");
            EXPECT_EQ(box->GetValue(), "30");
            EXPECT_EQ(Status(), DaysEntryKept(entry, 30));
            EXPECT_EQ(box->GetToolTipText(), "") << "the box shows a number again";
        }
        box->SetValue("0");
        EXPECT_EQ(box->GetToolTipText(), "");
        MainFrameTestPeer::Options(*frame).Save(0, 0);
        EXPECT_EQ(StoredDays(key), "0") << "0 is a number of days";
    }
}

TEST_F(SettingsFaultsTest, AddAndChangeWarnWhenTheBackupFolderContainsTheSource)
{
    OpenWithBackup(scratch / "out");
    SeenDirDialog seenDir;
    SeenMessage seen;
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_ADD), ExpectDirDialog(scratch.Path(), &seenDir),
                  ExpectMessage(wxID_OK, &seen));
    EXPECT_EQ(seen.message, BackupHoldsSourceWarning(scratch.Path()));
    EXPECT_EQ(Controls(frame).listboxBackup->GetCount(), 2u) << "the folder is still added; its task never clears";

    seen = SeenMessage();
    ChooseBackup(*frame, 0);
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_CHANGE), ExpectDirDialog("/", &seenDir), ExpectMessage(wxID_OK, &seen));
    EXPECT_EQ(seen.message, BackupHoldsSourceWarning("/"));

    // A folder beside the source: no warning (an unexpected dialog would fail the test).
    wxMkdir(scratch / "other");
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_ADD), ExpectDirDialog(scratch / "other", &seenDir));
    EXPECT_EQ(Controls(frame).listboxBackup->GetCount(), 3u);
}

TEST_F(SettingsFaultsTest, TheClearingWarningSaysWhyABackupFolderAroundItsSourceIsNeverCleared)
{
    OpenWithBackup(scratch.Path());
    SeenMessage seen;
    wxTEST_DIALOG(SetBox(*frame, Controls(frame).checkboxClear, true), ExpectMessage(wxID_OK, &seen));
    EXPECT_TRUE(seen.message.StartsWith(Tr(texts::ClearWarning))) << seen.message;
    EXPECT_TRUE(seen.message.EndsWith(BackupHoldsSourceWarning(scratch.Path()))) << seen.message;
}

TEST_F(SettingsFaultsTest, WhatReadingADamagedFileFoundIsOneMessageInTheWindow)
{
    WriteSettings("[workingfolders/a]\npath=/a\n=x\nno equals\n[workingfolders/a]\npath=/b\n");
    OpenWindow(wxLANGUAGE_ENGLISH);
    const auto* store = &settings->Store();
    ASSERT_EQ(store->Problems().size(), 3u);
    SessionLog* log = new SessionLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    ReportSettingsProblems(*store);
    SeenMessage seen;
    wxTEST_DIALOG(wxLog::FlushActive(), ExpectMessage(wxID_OK, &seen));  // a second box would fail the test
    wxLog::SetActiveTarget(previous);
    delete log;
    for (const wxString& problem : store->Problems())
        EXPECT_TRUE(seen.message.Contains(problem)) << seen.message;
    EXPECT_TRUE(seen.message.Contains(SettingsProblemsHeading(store->FilePath()))) << seen.message;
    EXPECT_TRUE(frame->IsShown());
}

// Brisvane.ini turned into a folder while the window was open: nothing can be saved. The
// old content stays, no temporary file is left, and whoever closed the window is told.
class UnsavedSettingsTest : public SettingsFaultsTest {
protected:
    void OpenThenBreakTheFile()
    {
        WriteSettings("[global]\nelapsed=5\n");
        OpenWindow(wxLANGUAGE_ENGLISH);
        frame->Schedule().SetMinutes(9);
        ASSERT_TRUE(wxRemoveFile(settings->FilePath()));
        WriteFile(settings->FilePath() + "/keep", "old");
        store = &settings->Store();
    }
    void ExpectNothingWrittenOrLeft()
    {
        ASSERT_TRUE(WaitUntil([this] { return WindowGone(); }));
        EXPECT_EQ(ReadFile(settings->FilePath() + "/keep"), "old");
        wxArrayString left;
        wxDir::GetAllFiles(scratch.Path(), &left, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_EQ(ToNames(left), Names({(settings->FilePath() + "/keep").utf8_string()}));
    }
    const SettingsStore* store = nullptr;
};

TEST_F(UnsavedSettingsTest, AUserClosingTheWindowIsToldInIt)
{
    OpenThenBreakTheFile();
    SeenMessage seen;
    wxTEST_DIALOG(frame->Close(false), ExpectMessage(wxID_OK, &seen));
    EXPECT_FALSE(store->SaveError().empty());
    EXPECT_EQ(seen.message, SettingsNotSaved(store->FilePath(), store->SaveError()));
    ExpectNothingWrittenOrLeft();
}

TEST_F(UnsavedSettingsTest, ACloseSignalTellsStandardErrorAndOpensNoDialog)
{
    OpenThenBreakTheFile();
    frame->Close(true);  // as a close signal makes it; an unexpected dialog fails the test
    ExpectNothingWrittenOrLeft();
    EXPECT_FALSE(store->SaveError().empty());
}

}  // namespace
