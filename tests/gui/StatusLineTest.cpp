// The status line's remembered texts and the tray icon's picture and tooltip.
#include "AnnsSettings.h"
#include "FolderDialogs.h"
#include "MainFramePeer.h"
#include "SettingsProbe.h"
#include "WindowCommands.h"
#include "WindowFixture.h"

#include "ui/TrayIcon.h"

#include <wx/intl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

namespace {

// A tray icon that remembers what reached the desktop.
class RecordingTray : public TrayIcon {
public:
    bool KeepsWindowReachable() const override { return true; }

    int shown = 0;  // Display calls
    // Holds the latest change alone, so it says something about a call only when shown has gone up
    // during that call.
    TrayChange lastChange;

protected:
    void Display(const TrayChange& change) override
    {
        ++shown;
        lastChange = change;
    }
    void Withdraw() override {}
};

class StatusLineTest : public WindowFixture {
protected:
    void TearDown() override
    {
        // SetTrayIcon was given a raw pointer, so the frame must let go of the icon before reset()
        // destroys it; the base TearDown comes last because the frame is still needed here.
        if (frame)
            frame->SetTrayIcon(nullptr);
        if (recording) {
            recording->Remove();
            recording.reset();
        }
        WindowFixture::TearDown();
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    std::unique_ptr<RecordingTray> recording;
};

TEST_F(StatusLineTest, ATaskThatNeverRanGreetsTheUser)
{
    const std::pair<int, wxString> cases[] = {
        {wxLANGUAGE_ENGLISH, "Welcome, " + wxGetUserId() + "!"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, wxString::FromUTF8("欢迎") + wxGetUserId() + "!"},
    };
    for (const auto& [language, greeting] : cases) {
        // The settings are written anew for each language, so that nothing stored in the English
        // pass can show up in the Chinese one.
        WriteSettings(AnnsSettings);
        OpenWindow(language);
        EXPECT_EQ(Status(), "2 copied, 0 deleted, 0 errors.2026-03-01 09:30:00");
        ChooseBackup(*frame, 1);
        EXPECT_EQ(Status(), greeting);
        CloseWindow();
    }
}

TEST_F(StatusLineTest, AFolderMessageIsRememberedByThePairThatWasSelected)
{
    WriteSettings(AnnsSettings);
    OpenWindow();
    SeenDirDialog seen;
    wxTEST_DIALOG(PressButton(*frame, ID_BACKUP_CHANGE), ExpectDirDialog("/media/ann/Stick", &seen));
    EXPECT_EQ(Status(), "Backup '/media/ann/Disk/Documents' changed.");
    ChooseBackup(*frame, 1);
    // Leaving the pair writes the line under that pair's own key; going back to it below must then
    // show the same text.
    EXPECT_EQ(AllSettings()[wxString(AnnsDiskTask) + "/statustext"], "Backup '/media/ann/Disk/Documents' changed.");
    ChooseBackup(*frame, 0);
    EXPECT_EQ(Status(), "Backup '/media/ann/Disk/Documents' changed.");
}

TEST_F(StatusLineTest, TrayPictureAndTooltipFollowTheBusyState)
{
    WriteSettings(AnnsSettings);
    OpenWindow();
    recording = std::make_unique<RecordingTray>();
    frame->SetTrayIcon(recording.get());
    frame->SetStatusText("Copying 40%", 0);

    // Only what changed reaches the desktop: the picture when the busy state changes.
    struct Case {
        bool busy;
        const char* text;
        const char* tooltip;
        TrayActivity activity;
        bool reachesDesktop;
        bool pictureSet;  // the icon appears or its picture changes
    };
    // The rows build on each other and must stay in this order. An empty text gives the program
    // name while idle but the status line ("Copying 40%") while busy. The fifth row repeats the
    // fourth, so nothing is new and Display must not be called.
    const Case cases[] = {
        {false, "", "Brisvane V2.04", TrayActivity::Idle, true, true},
        {false, "Preparing /home/ann/Documents ...", "Preparing /home/ann/Documents ...", TrayActivity::Idle, true,
         false},
        {true, "", "Copying 40%", TrayActivity::Busy, true, true},
        {true, "Copying 55%", "Copying 55%", TrayActivity::Busy, true, false},
        {true, "Copying 55%", "Copying 55%", TrayActivity::Busy, false, false},
        {false, "", "Brisvane V2.04", TrayActivity::Idle, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The button's value stands for the busy state. SetValue sends no event, so no backup run
        // is started by it.
        Controls(frame).togglebuttonBackupNow->SetValue(c.busy);
        const int shownBefore = recording->shown;
        EXPECT_EQ(frame->UpdateTrayIcon(c.text), c.text);
        EXPECT_EQ(recording->Tooltip(), c.tooltip);
        EXPECT_EQ(recording->Activity(), c.activity);
        EXPECT_TRUE(recording->IsShown());
        // Stops the test on a wrong count, because lastChange would then belong to some other call
        // than the one under test.
        ASSERT_EQ(recording->shown, shownBefore + (c.reachesDesktop ? 1 : 0));
        if (c.reachesDesktop) {
            EXPECT_EQ(recording->lastChange.appears || recording->lastChange.picture, c.pictureSet);
        }
    }
    Controls(frame).togglebuttonBackupNow->SetValue(false);
}

}  // namespace
