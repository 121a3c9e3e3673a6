// The status line's remembered texts and the tray icon's picture and tooltip.
#include "AnnsSettings.h"
#include "FolderDialogs.h"
#include "SettingsProbe.h"
#include "WindowCommands.h"
#include "WindowFixture.h"

#include "app/MinimiseTrayIcon.h"

#include <wx/intl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

namespace {

// A tray icon that remembers what it was last given.
class RecordingTray : public MinimiseTrayIcon {
public:
    void Show(TrayActivity activity, const wxString& tooltip) override
    {
        ++calls;
        lastTooltip = tooltip;
        lastActivity = activity;
        MinimiseTrayIcon::Show(activity, tooltip);
    }

    int calls = 0;
    wxString lastTooltip;
    TrayActivity lastActivity = TrayActivity::Idle;
};

class StatusLineTest : public WindowFixture {
protected:
    void TearDown() override
    {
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

    struct Case {
        bool busy;
        const char* text;
        const char* tooltip;
        TrayActivity picture;
    };
    const Case cases[] = {
        {false, "", "Brisvane V2.04", TrayActivity::Idle},
        {false, "Preparing /home/ann/Documents ...", "Preparing /home/ann/Documents ...", TrayActivity::Idle},
        {true, "", "Copying 40%", TrayActivity::Busy},
        {true, "Copying 55%", "Copying 55%", TrayActivity::Busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frame->togglebuttonBackupNow->SetValue(c.busy);
        const int callsBefore = recording->calls;
        EXPECT_EQ(frame->UpdateTrayIcon(c.text), c.text);
        EXPECT_EQ(recording->calls, callsBefore + 1);
        EXPECT_EQ(recording->lastTooltip, c.tooltip);
        EXPECT_EQ(recording->lastActivity, c.picture);
        EXPECT_TRUE(recording->IsShown());
    }
    frame->togglebuttonBackupNow->SetValue(false);
}

}  // namespace
