// Runs that copy: one listing per source shared by its tasks, releasing Backup Now in the
// middle of a run, and closing or hiding the window while files are being copied.
#include "RunFixture.h"

#include "FileTree.h"
#include "app/Globals.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

namespace {

class RunCopyTest : public RunFixture {
protected:
    // The title a task's progress shows: source->backup(listed count).
    wxString Title(const std::string& source, const std::string& backup, int count) const
    {
        return Folder(source) + "->" + Folder(backup) + wxString::Format("(%d)", count);
    }
    // Runs `action` once, from the event dispatch that follows the first progress text that
    // starts with `title` (as a user's click would come, not from inside the run's step).
    void OnceProgressShows(const wxString& title, const std::function<void()>& action)
    {
        auto done = std::make_shared<bool>(false);
        tray->onUpdate = [this, title, action, done](const TrayUpdate& u) {
            if (*done || !u.tooltip.StartsWith(title))
                return;
            *done = true;
            MainFrame* window = frame;
            wxTheApp->CallAfter([window, action] {
                EXPECT_TRUE(window->IsRunning());
                action();
            });
        };
    }
    // The counts at the head of a stored English summary: copied, deleted, errors.
    static std::vector<int> Counts(const wxString& summary)
    {
        int copied = -1, deleted = -1, errors = -1;
        std::sscanf(summary.utf8_str(), "%d copied, %d deleted, %d errors.", &copied, &deleted, &errors);
        return {copied, deleted, errors};
    }
};

TEST_F(RunCopyTest, TheTasksOfOneSourceShareOneListing)
{
    MakeTree(Folder("src"), 2);
    WriteFile(Folder("src") + "/empty.txt", "");  // listed, then dropped by the first task
    OpenWith(IniText()
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out1"))
                 .Task("s0", "b1", Folder("out2")));
    frame->checkboxAll->SetValue(true);
    PressBackupNow();

    EXPECT_EQ(TimesShown(PreparingSourceMessage(Folder("src"))), 1);
    // The second task works on the listing as the first task left it.
    EXPECT_FALSE(tray->WithTooltip(Title("src", "out1", 3) + " 100%").empty());
    EXPECT_FALSE(tray->WithTooltip(Title("src", "out2", 2) + " 100%").empty());
    EXPECT_TRUE(IsMirrored(Folder("src") + "/d0", Folder("out1") + "/d0"));
    EXPECT_TRUE(IsMirrored(Folder("src") + "/d0", Folder("out2") + "/d0"));
    EXPECT_EQ(Counts(StoredStatus("s0", "b0")), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Counts(StoredStatus("s0", "b1")), (std::vector<int>{2, 0, 0}));
}

TEST_F(RunCopyTest, ReleasingBackupNowDuringTheSecondOfThreeSourcesEndsTheRunThere)
{
    MakeTree(Folder("a"), 3);
    MakeTree(Folder("b"), 2000);
    MakeTree(Folder("c"), 3);
    OpenWith(IniText()
                 .Source("s0", Folder("a"))
                 .Task("s0", "b0", Folder("outa"))
                 .Source("s1", Folder("b"))
                 .Task("s1", "b0", Folder("outb"))
                 .Source("s2", Folder("c"))
                 .Task("s2", "b0", Folder("outc")));
    frame->checkboxAll->SetValue(true);
    frame->StatusBar()->minuteTimer.Stop();
    OnceProgressShows(Title("b", "outb", 2000) + " 10%", [this] {
        // The user releases the toggle.
        frame->togglebuttonBackupNow->SetValue(false);
        wxCommandEvent release(wxEVT_TOGGLEBUTTON, frame->togglebuttonBackupNow->GetId());
        release.SetEventObject(frame->togglebuttonBackupNow);
        frame->togglebuttonBackupNow->ProcessWindowEvent(release);
    });
    frame->RunBackup(TriggerManual);
    tray->onUpdate = nullptr;

    EXPECT_EQ(Counts(StoredStatus("s0", "b0")), (std::vector<int>{3, 0, 0}));
    const std::vector<int> partial = Counts(StoredStatus("s1", "b0"));
    EXPECT_GT(partial[0], 0);
    EXPECT_LT(partial[0], 2000);
    EXPECT_EQ(int(FilesBelow(Folder("outb")).size()), partial[0]);
    EXPECT_EQ(StoredStatus("s2", "b0"), "<none>");
    EXPECT_FALSE(PathExists(Folder("outc")));
    EXPECT_FALSE(frame->togglebuttonBackupNow->GetValue());
    EXPECT_TRUE(frame->StatusBar()->minuteTimer.IsRunning());
    EXPECT_TRUE(frame->comboboxSource->IsEnabled());
}

TEST_F(RunCopyTest, ACloseWhileFilesAreCopiedCancelsTheRunAndTheWindowOutlivesIt)
{
    MakeTree(Folder("src"), 2000);
    OpenWith(IniText()
                 .Global("elapsed", 31)
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out"))
                 .Source("s1", Folder("src1"))
                 .Task("s1", "b0", Folder("out1"), {{"checkboxexit", "1"}}));
    MakeTree(Folder("src1"), 2);
    g_elapsedMinutes = 31;
    frame->checkboxAll->SetValue(true);
    OnceProgressShows(Title("src", "out", 2000) + " 10%", [this] { frame->Close(); });
    frame->RunBackup(TriggerManual);
    tray->onUpdate = nullptr;

    ASSERT_TRUE(wxTopLevelWindows.Find(frame));
    EXPECT_FALSE(frame->IsBeingDeleted());
    ASSERT_TRUE(WaitUntil([this] { return WindowGone(); })) << "the close was not finished";

    const std::vector<int> partial = Counts(FileValue("/workingfolders/s0/backupfolders/b0/statustext"));
    EXPECT_GT(partial[0], 0);
    EXPECT_LT(partial[0], 2000);
    EXPECT_FALSE(PathExists(Folder("out1"))) << "a run after the cancelled one";
    EXPECT_EQ(FileValue("/global/elapsed"), "31");
}

TEST_F(RunCopyTest, HidingWhileFilesAreCopiedShowsTheProgressAsTooltip)
{
    MakeTree(Folder("src"), 1000);
    OpenWith(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out")));
    size_t hideUpdate = 0;
    wxString progressAtHide;
    OnceProgressShows(Title("src", "out", 1000) + " 20%", [&] {
        progressAtHide = frame->GetStatusBar()->GetStatusText(0);
        hideUpdate = tray->updates.size();
        wxCommandEvent press(wxEVT_BUTTON, frame->buttonHide->GetId());
        frame->buttonHide->ProcessWindowEvent(press);
    });
    frame->RunBackup(TriggerManual);
    tray->onUpdate = nullptr;

    ASSERT_GT(tray->updates.size(), hideUpdate);
    EXPECT_TRUE(progressAtHide.StartsWith(Title("src", "out", 1000))) << progressAtHide;
    EXPECT_EQ(tray->updates[hideUpdate].picture, TrayPicture::Busy);
    EXPECT_EQ(tray->updates[hideUpdate].tooltip, progressAtHide);
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out")));
    EXPECT_FALSE(frame->IsShown());
}

}  // namespace
