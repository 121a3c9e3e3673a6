// Runs that copy: one listing per source shared by its tasks, releasing Backup Now in the
// middle of a run, and closing or hiding the window while files are being copied.
#include "RunFixture.h"

#include "FileTree.h"
#include "MainFramePeer.h"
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

#include <set>

namespace {

class RunCopyTest : public RunFixture {
protected:
    // The title a task's progress shows: source->backup(listed count).
    wxString Title(const std::string& source, const std::string& backup, int count) const
    {
        return Folder(source) + "->" + Folder(backup) + wxString::Format("(%d)", count);
    }
    // Starts a manual run and runs `action` on the window while the copy of task (`source`,
    // 0) is held at `percent` or beyond, as a user's click would come during the copy.
    void DuringCopy(int source, int percent, const std::function<void()>& action)
    {
        DuringRun(action, [this] { frame->RunBackup(TriggerManual); },
                  [source, percent](const engine::Progress& p) {
                      return p.phase == engine::Phase::Copying && p.source == source && p.percent >= percent;
                  });
    }
    // The numbers the copy titles of task (`source`, `backup`) showed.
    std::vector<size_t> CopyCounts(int source, int backup) const
    {
        std::vector<size_t> counts;
        for (const engine::Progress& p : gate.Reports()) {
            if (p.phase == engine::Phase::Copying && p.source == source && p.backup == backup &&
                (counts.empty() || counts.back() != p.count))
                counts.push_back(p.count);
        }
        return counts;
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
    Controls(frame).checkboxAll->SetValue(true);
    PressBackupNow();

    EXPECT_EQ(gate.Listings(0), 1);
    // The second task works on the listing as the first task left it.
    EXPECT_EQ(CopyCounts(0, 0), std::vector<size_t>{3});
    EXPECT_EQ(CopyCounts(0, 1), std::vector<size_t>{2});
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
    Controls(frame).checkboxAll->SetValue(true);
    frame->Schedule().Stop();
    DuringCopy(1, 10, [this] {
        // The user releases the toggle.
        Controls(frame).togglebuttonBackupNow->SetValue(false);
        wxCommandEvent release(wxEVT_TOGGLEBUTTON, Controls(frame).togglebuttonBackupNow->GetId());
        release.SetEventObject(Controls(frame).togglebuttonBackupNow);
        Controls(frame).togglebuttonBackupNow->ProcessWindowEvent(release);
    });

    EXPECT_EQ(Counts(StoredStatus("s0", "b0")), (std::vector<int>{3, 0, 0}));
    const std::vector<int> partial = Counts(StoredStatus("s1", "b0"));
    EXPECT_GT(partial[0], 0);
    EXPECT_LT(partial[0], 2000);
    EXPECT_EQ(int(FilesBelow(Folder("outb")).size()), partial[0]);
    EXPECT_EQ(StoredStatus("s2", "b0"), "<none>");
    EXPECT_FALSE(PathExists(Folder("outc")));
    EXPECT_FALSE(Controls(frame).togglebuttonBackupNow->GetValue());
    EXPECT_TRUE(frame->Schedule().IsTicking());
    EXPECT_TRUE(Controls(frame).comboboxSource->IsEnabled());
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
    frame->Schedule().SetMinutes(31);
    Controls(frame).checkboxAll->SetValue(true);
    bool outlived = false;
    DuringCopy(0, 10, [this, &outlived] {
        frame->Close();
        // The run goes on to its end; the window it works for is still there.
        outlived = wxTopLevelWindows.Find(frame) && !frame->IsBeingDeleted() && frame->IsRunning();
    });

    EXPECT_TRUE(outlived);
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
    DuringCopy(0, 20, [&] {
        progressAtHide = frame->GetStatusBar()->GetStatusText(0);
        hideUpdate = tray->updates.size();
        wxCommandEvent press(wxEVT_BUTTON, Controls(frame).buttonHide->GetId());
        Controls(frame).buttonHide->ProcessWindowEvent(press);
    });

    ASSERT_GT(tray->updates.size(), hideUpdate);
    EXPECT_TRUE(progressAtHide.StartsWith(Title("src", "out", 1000))) << progressAtHide;
    EXPECT_EQ(tray->updates[hideUpdate].picture, TrayPicture::Busy);
    EXPECT_EQ(tray->updates[hideUpdate].tooltip, progressAtHide);
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out")));
    EXPECT_FALSE(frame->IsShown());
}

TEST_F(RunCopyTest, ManyProgressTextsSetTheTrayPictureOnlyWhenTheRunStartsAndEnds)
{
    MakeTree(Folder("src"), 1000);
    OpenWith(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out")));
    const auto copyingAt = [](int percent) {
        return [percent](const engine::Progress& p) { return p.phase == engine::Phase::Copying && p.percent >= percent; };
    };
    const size_t picturesBefore = tray->picturesSet.size();
    DuringRun([&] {
        // The window shows the copy at several points: each a new tooltip.
        for (int percent = 20; percent <= 80; percent += 20) {
            gate.MoveHold(copyingAt(percent));
            ASSERT_TRUE(gate.WaitUntilHeld()) << percent << "% was never reached";
            frame->Runs().Follow();
        }
    }, [this] { frame->RunBackup(TriggerManual); }, copyingAt(10));

    std::set<wxString> tooltips;
    for (const TrayUpdate& update : tray->updates)
        tooltips.insert(update.tooltip);
    EXPECT_GE(tooltips.size(), 6u) << "the tray did not follow the progress";
    const std::vector<TrayPicture> pictures(tray->picturesSet.begin() + picturesBefore, tray->picturesSet.end());
    EXPECT_EQ(pictures, (std::vector<TrayPicture>{TrayPicture::Busy, TrayPicture::Idle}));
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out")));
}

// The run works apart from the window: while it is held inside the listing of the source or
// inside a copy, a real click on Hide is handled at once.
TEST_F(RunCopyTest, TheWindowAnswersAClickWhileARunListsOrCopies)
{
    MakeTree(Folder("src"), 200);
    for (const engine::Phase phase : {engine::Phase::Listing, engine::Phase::Copying}) {
        SCOPED_TRACE(phase == engine::Phase::Listing ? "listing" : "copying");
        OpenWith(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out")));
        bool hiddenDuringRun = false;
        DuringRun(
            [&] {
                Click(Controls(frame).buttonHide);
                hiddenDuringRun = WaitUntil([&] { return !frame->IsShown(); }) && frame->IsRunning();
            },
            [&] { frame->RunBackup(TriggerManual); },
            [phase](const engine::Progress& p) { return p.phase == phase; });
        EXPECT_TRUE(hiddenDuringRun);
        EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out")));
        CloseWindow();
    }
}

}  // namespace
