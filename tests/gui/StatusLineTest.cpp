// The status line's remembered texts and the tray icon's picture and tooltip.
#include "AnnsSettings.h"
#include "FolderDialogs.h"
#include "SettingsProbe.h"
#include "WindowCommands.h"
#include "WindowFixture.h"

#include "app/TrayIcon.h"
#include "resources/Icons.h"

#include <wx/intl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

namespace {

// A tray icon that remembers what it was last given.
class RecordingTray : public TrayIcon {
public:
    bool SetIcon(const wxBitmapBundle& icon, const wxString& tooltip) override
    {
        ++calls;
        lastTooltip = tooltip;
        lastPicture = icon.GetBitmap(wxDefaultSize).ConvertToImage();
        return TrayIcon::SetIcon(icon, tooltip);
    }

    int calls = 0;
    wxString lastTooltip;
    wxImage lastPicture;
};

bool SamePicture(const wxImage& shown, const char* iconName)
{
    wxBitmap bitmap;
    bitmap.CopyFromIcon(LoadProgramIcon(iconName));
    const wxImage expected = bitmap.ConvertToImage();
    if (!shown.IsOk() || shown.GetSize() != expected.GetSize())
        return false;
    const size_t bytes = size_t(expected.GetWidth()) * size_t(expected.GetHeight()) * 3;
    return std::equal(shown.GetData(), shown.GetData() + bytes, expected.GetData());
}

class StatusLineTest : public WindowFixture {
protected:
    void TearDown() override
    {
        if (frame)
            frame->SetTrayIcon(nullptr);
        if (recording) {
            recording->RemoveIcon();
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
        const char* picture;
    };
    const Case cases[] = {
        {false, "", "Brisvane V2.04", "A"},
        {false, "Preparing /home/ann/Documents ...", "Preparing /home/ann/Documents ...", "A"},
        {true, "", "Copying 40%", "iconprocessing"},
        {true, "Copying 55%", "Copying 55%", "iconprocessing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frame->togglebuttonBackupNow->SetValue(c.busy);
        const int callsBefore = recording->calls;
        EXPECT_EQ(frame->UpdateTrayIcon(c.text), c.text);
        EXPECT_EQ(recording->calls, callsBefore + 1);
        EXPECT_EQ(recording->lastTooltip, c.tooltip);
        EXPECT_TRUE(SamePicture(recording->lastPicture, c.picture));
        EXPECT_TRUE(recording->IsIconInstalled());
    }
    frame->togglebuttonBackupNow->SetValue(false);
    EXPECT_FALSE(SamePicture(recording->lastPicture, "A"));  // the two pictures differ
}

}  // namespace
