// Closing the main window: the exit run, a close during a run, closes in quick succession,
// closing from the tray, and what the settings file holds afterwards.
#include "RunFixture.h"

#include "Desktop.h"
#include "MainFramePeer.h"

#include "text/ProgramName.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/checkbox.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

namespace {

class CloseTest : public RunFixture {
protected:
    // Three sources, each with a task due at exit and by the timer at every minute.
    void OpenThreeSources(long elapsed)
    {
        IniText ini;
        ini.Global("elapsed", elapsed);
        for (const char* s : {"s0", "s1", "s2"})
            ini.Source(s, Folder(s)).Task(s, "b0", Folder(std::string("out_") + s),
                                          {{"checkboxexit", "1"}, {"textctrlevery", "1"}});
        OpenWith(ini);
        frame->Schedule().SetMinutes(elapsed);
    }
    bool Ran(const char* source) const { return RanOverNothing(source, "b0", Folder(source)); }
    bool FileSaysRan(const char* source) const
    {
        return FileValue(wxString("/workingfolders/") + source + "/backupfolders/b0/statustext") ==
               ErrorOrEmptyMessage(Folder(source));
    }
    void WaitUntilGone()
    {
        ASSERT_TRUE(WaitUntil([this] { return WindowGone(); })) << "the window was not destroyed";
    }
};

TEST_F(CloseTest, TheExitRunRunsOnceThenTheSessionIsSavedAndTheWindowDestroyed)
{
    OpenThreeSources(42);
    frame->Close();
    WaitUntilGone();

    for (int s = 0; s < 3; ++s) {
        const std::string name = "s" + std::to_string(s);
        EXPECT_TRUE(FileSaysRan(name.c_str())) << name;
        EXPECT_EQ(gate.Listings(s), 1) << name;
    }
    EXPECT_EQ(FileValue("/global/elapsed"), "42");
    EXPECT_FALSE(tray->IsShown());
}

TEST_F(CloseTest, ACloseDuringARunCancelsItAndTheWindowOutlivesTheRun)
{
    for (RunTrigger trigger : {TriggerManual, TriggerTimer, TriggerStart}) {
        SCOPED_TRACE(testing::Message() << "trigger " << trigger);
        OpenThreeSources(9);
        Controls(frame).checkboxAll->SetValue(true);
        if (trigger == TriggerStart)
            Controls(frame).checkboxStart->SetValue(true);  // the shown task (s0) is due at start

        bool outlived = false;
        DuringRun(
            [&] {
                frame->Close();
                // The run goes on to its end; the window it works for is still there.
                outlived = wxTopLevelWindows.Find(frame) && !frame->IsBeingDeleted() && frame->IsRunning();
            },
            [&] { frame->RunBackup(trigger); });
        EXPECT_TRUE(outlived);
        WaitUntilGone();

        // The first source was under way; the run stopped after it, and no exit run followed.
        EXPECT_TRUE(FileSaysRan("s0"));
        EXPECT_FALSE(FileSaysRan("s1"));
        EXPECT_FALSE(FileSaysRan("s2"));
        EXPECT_EQ(FileValue("/global/elapsed"), "9");
        CloseWindow();
    }
}

TEST_F(CloseTest, TwoClosesInQuickSuccessionCancelTheExitRun)
{
    OpenThreeSources(5);
    DuringRun([&] { frame->Close(); }, [&] { frame->Close(); });
    WaitUntilGone();

    EXPECT_TRUE(FileSaysRan("s0"));
    EXPECT_FALSE(FileSaysRan("s1"));
    EXPECT_FALSE(FileSaysRan("s2"));
    EXPECT_EQ(FileValue("/global/elapsed"), "5");
}

TEST_F(CloseTest, ACloseWhileACancelledRunUnwindsStillMakesTheExitRunAfterIt)
{
    OpenThreeSources(1);
    Controls(frame).checkboxAll->SetValue(true);
    DuringRun(
        [&] {
            Controls(frame).togglebuttonBackupNow->SetValue(false);  // the user cancels ...
            frame->Close();                                  // ... and closes the window
        },
        [&] { frame->RunBackup(TriggerManual); });
    WaitUntilGone();

    // The cancelled run took s0 only; the exit run afterwards took all three.
    for (const char* s : {"s0", "s1", "s2"})
        EXPECT_TRUE(FileSaysRan(s)) << s;
    EXPECT_EQ(gate.Listings(0), 2);
    EXPECT_EQ(gate.Listings(1), 1);
}

TEST_F(CloseTest, AClosedHiddenWindowIsShownAndRestoredBeforeTheExitRun)
{
    for (bool byMinimising : {false, true}) {
        SCOPED_TRACE(byMinimising ? "hidden by minimising" : "hidden by the Hide button");
        OpenThreeSources(0);
        Desktop desktop;
        if (byMinimising) {
            desktop.RequestMinimise(desktop.FindClient(program::WindowTitle()));
        } else {
            frame->HideToTray();
        }
        // Hidden, and the window manager has let go of it.
        ASSERT_TRUE(WaitUntil([&] {
            return !frame->IsShown() && !frame->IsIconized() && desktop.StateOf(program::WindowTitle()) == ClientState::Absent;
        }));

        // From the first progress text of the exit run to its end the window stays shown.
        std::vector<wxString> tooltips;
        bool alwaysShown = true;
        tray->onUpdate = [&](const TrayUpdate& u) {
            tooltips.push_back(u.tooltip);
            alwaysShown = alwaysShown && frame->IsShown() && !frame->IsIconized();
        };
        DuringRun([] {}, [&] { frame->Close(); });
        tray->onUpdate = nullptr;
        ASSERT_GE(tooltips.size(), 2u);
        EXPECT_EQ(tooltips.front(), PreparingSourceMessage(Folder("s0")));  // the run's first text
        EXPECT_EQ(tooltips.back(), program::WindowTitle());                           // the idle icon at its end
        EXPECT_TRUE(alwaysShown);
        WaitUntilGone();
        EXPECT_TRUE(FileSaysRan("s2"));
        CloseWindow();
    }
}

TEST_F(CloseTest, TheStoredCounterIsItsStartValuePlusTheIdleTicks)
{
    OpenThreeSources(100);
    frame->Schedule().Stop();  // only the ticks of this test
    Tick();
    WaitForRunEnd();
    Tick();
    WaitForRunEnd();
    DuringRun([&] { Tick(); }, [&] { frame->RunBackup(TriggerManual); });  // busy: not counted
    Tick();
    WaitForRunEnd();
    frame->Close();
    WaitUntilGone();

    EXPECT_EQ(FileValue("/global/elapsed"), "103");
}

}  // namespace
