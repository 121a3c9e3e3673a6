// Hiding the window to the notification area and bringing it back from the tray icon.
#include "RunFixture.h"

#include "Desktop.h"
#include "MainFramePeer.h"
#include "settings/SettingsFile.h"
#include "text/ProgramName.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

enum class HideBy { Minimising, HideButton };

std::string Describe(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class TrayHideTest : public RunFixture {
protected:
    // One source with one backup folder under fixed names; TaskKey spells out the same names, so
    // the two must change together.
    void OpenOneTask(const IniText::Keys& keys = {})
    {
        OpenWith(IniText().Source("s0", Folder("s0")).Task("s0", "b0", Folder("out"), keys));
    }
    // Minimising is asked of the window manager, from outside the program, while the Hide button
    // is really clicked. Both take effect later through events, hence the wait at the end.
    void Hide(HideBy how)
    {
        if (how == HideBy::Minimising)
            desktop.RequestMinimise(desktop.FindClient(program::WindowTitle()));
        else
            Click(Controls(frame).buttonHide);
        WaitUntilHidden();
    }
    // Hidden, and the window manager has let go of it: no taskbar entry is left.
    void WaitUntilHidden()
    {
        // A minimised window passes through the iconized state, so being hidden alone is not
        // enough. A failed ASSERT leaves just this helper: the test is marked as failed, but its
        // caller runs on.
        ASSERT_TRUE(WaitUntil([&] {
            return !frame->IsShown() && !frame->IsIconized() && desktop.StateOf(program::WindowTitle()) == ClientState::Absent;
        })) << "the window was not hidden";
    }
    wxString TaskKey(const char* key) const { return wxString("/workingfolders/s0/backupfolders/b0/") + key; }

    Desktop desktop;
};

TEST_F(TrayHideTest, HidingWhileIdleStoresTheShownOptionsAndStatusAndLeavesOnlyTheIdleIcon)
{
    for (HideBy how : {HideBy::Minimising, HideBy::HideButton}) {
        SCOPED_TRACE(how == HideBy::Minimising ? "minimising" : "Hide button");
        OpenOneTask();
        ASSERT_EQ(desktop.StateOf(program::WindowTitle()), ClientState::Normal);
        // Put into the control without an event, so 17 can only get into the store if hiding saves
        // the shown options.
        Controls(frame).textctrlEvery->ChangeValue("17");
        frame->SetStatusText("a message of the moment", 0);

        Hide(how);

        EXPECT_EQ(ReadNumber(settings->Store(), TaskKey("textctrlevery"), 0), 17);
        EXPECT_EQ(ReadText(settings->Store(), TaskKey("statustext"), ""), "a message of the moment");
        ASSERT_FALSE(tray->updates.empty());
        EXPECT_EQ(tray->updates.back().picture, TrayPicture::Idle);
        // An idle icon carries the window title, even though the status line holds a message at
        // this time.
        EXPECT_EQ(tray->updates.back().tooltip, program::WindowTitle());
        EXPECT_TRUE(tray->IsShown());
        CloseWindow();
    }
}

TEST_F(TrayHideTest, HidingDuringARunStoresNothingAndShowsTheProgressAsTooltip)
{
    OpenOneTask({{"textctrlevery", "60"}});
    // Will be the index of the first tray update after the Hide button was pressed; later updates
    // of the run may follow it, so back() would not do.
    size_t hideUpdate = 0;
    DuringRun(
        [&] {
            Controls(frame).textctrlEvery->ChangeValue("17");
            MainFrameTestPeer::ShowProgress(*frame, "s0->out(12) 42%");
            hideUpdate = tray->updates.size();
            // The event is handed to the button directly and handled before the call returns. A
            // simulated click would have to wait for the event loop, while the check below needs
            // the result at once, in the middle of the run.
            wxCommandEvent press(wxEVT_BUTTON, Controls(frame).buttonHide->GetId());
            Controls(frame).buttonHide->ProcessWindowEvent(press);
            EXPECT_FALSE(frame->IsShown());
        },
        [&] { frame->RunBackup(TriggerManual); });

    // 17 was typed during the run and must not have been stored: the value is still the 60 the
    // settings began with.
    EXPECT_EQ(ReadNumber(settings->Store(), TaskKey("textctrlevery"), 0), 60);
    // Guards the two lookups below: without an update after the press, the index would lie past
    // the end.
    ASSERT_GT(tray->updates.size(), hideUpdate);
    EXPECT_EQ(tray->updates[hideUpdate].picture, TrayPicture::Busy);
    EXPECT_EQ(tray->updates[hideUpdate].tooltip, "s0->out(12) 42%");
    // The run went on in the hidden window.
    EXPECT_TRUE(RanOverNothing("s0", "b0", Folder("s0")));
    WaitUntilHidden();
}

TEST_F(TrayHideTest, AClickOnTheTrayIconBringsTheWindowBackJustAbovePointer)
{
    struct Case {
        const char* name;
        bool hide;
        HideBy how;
        wxMouseButton button;
    };
    const Case cases[] = {
        {"left click, hidden by minimising", true, HideBy::Minimising, wxMOUSE_BTN_LEFT},
        {"right click, hidden by minimising", true, HideBy::Minimising, wxMOUSE_BTN_RIGHT},
        {"left click, hidden by Hide", true, HideBy::HideButton, wxMOUSE_BTN_LEFT},
        {"right click, hidden by Hide", true, HideBy::HideButton, wxMOUSE_BTN_RIGHT},
        {"left click, window shown", false, HideBy::HideButton, wxMOUSE_BTN_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOneTask();
        // Larger than its least size: a window at its least size may come back one frame
        // title taller (the toolkit briefly takes the outer least size for the client's).
        frame->SetSize(frame->GetMinSize() + wxSize(40, 40));
        // The new size takes effect only after the window manager has handled it; measuring
        // earlier could give the old rectangle to compare with.
        WaitUntil([&] { return desktop.FrameRect(desktop.FindClient(program::WindowTitle())).GetSize() == frame->GetSize(); });
        const wxRect before = desktop.FrameRect(desktop.FindClient(program::WindowTitle()));
        if (c.hide) {
            Hide(c.how);
        } else {
            frame->RunBackup(TriggerManual);  // any run leaves the icon in the tray
        }
        std::vector<TrayIconView> icons;
        // Exactly one icon is wanted, so that icons[0] is surely this window's and not one left
        // from the case before.
        ASSERT_TRUE(WaitUntil([&] {
            icons = desktop.TrayIcons();
            return icons.size() == 1;
        })) << "the tray holds " << icons.size() << " icons";

        wxUIActionSimulator sim;
        sim.MouseMove(icons[0].screenRect.GetPosition() + icons[0].screenRect.GetSize() / 2);
        // The condition is false at each check, so this wait lasts its full 50 ms.
        WaitUntil([] { return false; }, std::chrono::milliseconds(50));  // let the pointer arrive
        // Read back after the move, since the window is placed by where the pointer really is,
        // which need not be the exact point asked for.
        const wxPoint pointer = wxGetMousePosition();
        sim.MouseClick(c.button);

        ASSERT_TRUE(WaitUntil([&] {
            const unsigned long w = desktop.FindClient(program::WindowTitle());
            if (!w || desktop.StateOf(program::WindowTitle()) != ClientState::Normal)
                return false;
            const wxRect r = desktop.FrameRect(w);
            // GetRight and GetBottom name the last pixel inside, so adding 1 gives the outer edge.
            // With the pointer at (1000, 700), a window of 400x300 must stand at (600, 385): its
            // right edge is 1000 and its lower edge 685, 15 above the pointer.
            return r.GetRight() + 1 == pointer.x && r.GetBottom() + 1 == pointer.y - 15;
        })) << "window at " << Describe(desktop.FrameRect(desktop.FindClient(program::WindowTitle()))) << ", pointer at "
            << pointer.x << "," << pointer.y;
        EXPECT_TRUE(frame->IsShown());
        EXPECT_FALSE(frame->IsIconized());
        // Hiding and coming back must not change the outer size, title bar included.
        EXPECT_EQ(desktop.FrameRect(desktop.FindClient(program::WindowTitle())).GetSize(), before.GetSize());
        // GTK's tooltip query fails fatally on a tray icon removed under the pointer.
        sim.MouseMove(640, 300);
        CloseWindow();
    }
}

// A start run hides the window only if it has something to do; with nothing due, the window stays
// on screen and no task reports to the tray.
TEST_F(TrayHideTest, AStartRunWithATaskDueHidesTheWindowBeforeTheTaskRuns)
{
    for (bool due : {true, false}) {
        SCOPED_TRACE(due ? "task due at start" : "nothing due at start");
        OpenOneTask();
        // Set in the control alone, with no event sent; the start run that follows must go by this
        // value.
        Controls(frame).checkboxStart->SetValue(due);
        if (due)
            DuringRun([] {}, [this] { frame->RunBackup(TriggerStart); });  // shows the first report
        else
            RunToEnd(TriggerStart);

        const std::vector<TrayUpdate> progress = tray->WithTooltip(PreparingSourceMessage(Folder("s0")));
        if (due) {
            // One task is due, so its preparing message must appear once. The ASSERT also guards
            // the access to progress[0].
            ASSERT_EQ(progress.size(), 1u);
            // The flag tells whether the window was on screen when the update came. Looking at the
            // frame after the run could not show that it was hidden before the task began.
            EXPECT_FALSE(progress[0].windowShown);
            WaitUntilHidden();
        } else {
            EXPECT_TRUE(progress.empty());
            EXPECT_TRUE(frame->IsShown());
            EXPECT_EQ(desktop.StateOf(program::WindowTitle()), ClientState::Normal);
        }
        CloseWindow();
    }
}

}  // namespace
