// The minute tick: it counts idle minutes only and starts a timer run on each of them.
#include "MainFramePeer.h"
#include "RunFixture.h"

#include "settings/SettingsFile.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/tglbtn.h>

namespace {

class TimerTest : public RunFixture {};

TEST_F(TimerTest, TheTickThatMakesTheCounterAMultipleOfThePeriodRunsTheTask)
{
    struct Case {
        long counter;  // before the tick
        const char* every;
        bool runs;
    };
    const Case cases[] = {
        {119, "60", true},
        {120, "60", false},
        {59, "60", true},
        {5, "3", true},
        {6, "3", false},
        {-2, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << ", every " << c.every);
        OpenWith(IniText()
                     .Global("elapsed", c.counter)
                     .Source("s0", Folder("s0"))
                     .Task("s0", "b0", Folder("out"), {{"textctrlevery", c.every}}));
        frame->Schedule().SetMinutes(ReadNumber(settings->Store(), "/global/elapsed", 0));  // as start-up reads it

        Tick();
        WaitForRunEnd();

        EXPECT_EQ(frame->Schedule().Minutes(), c.counter + 1);
        EXPECT_EQ(RanOverNothing("s0", "b0", Folder("s0")), c.runs);
        EXPECT_TRUE(frame->Schedule().IsTicking());
        CloseWindow();
    }
}

TEST_F(TimerTest, TicksDuringARunAreNeitherCountedNorActedOn)
{
    for (RunTrigger trigger : {TriggerManual, TriggerTimer, TriggerExit}) {
        SCOPED_TRACE(testing::Message() << "trigger " << trigger);
        // Every minute is due: a tick that started a run would leave the error text.
        OpenWith(IniText()
                     .Source("s0", Folder("s0"))
                     .Task("s0", "b0", Folder("out0"), {{"checkboxexit", "1"}, {"checkboxevery", "0"}})
                     .Source("s1", Folder("s1"))
                     .Task("s1", "b0", Folder("out1"), {{"textctrlevery", "1"}}));
        frame->Schedule().SetMinutes(10);
        frame->Records().SetStatusText({1, 0}, "untouched");
        frame->Schedule().Stop();  // only the ticks of this test

        DuringRun(
            [&] {
                Tick();
                Tick();
            },
            [&] { frame->RunBackup(trigger); });

        EXPECT_EQ(frame->Schedule().Minutes(), 10);
        if (trigger != TriggerTimer) {  // the run itself does not take (s1, b0)
            EXPECT_EQ(StoredStatus("s1", "b0"), "untouched");
        }
        CloseWindow();
    }
}

TEST_F(TimerTest, WithNoSourcesEveryTickCountsAndTheTimerKeepsRunning)
{
    OpenWith(IniText().Global("elapsed", 7));
    frame->Schedule().SetMinutes(7);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(frame->Schedule().Minutes(), 10);
    EXPECT_TRUE(frame->Schedule().IsTicking());
    EXPECT_FALSE(Controls(frame).togglebuttonBackupNow->GetValue());
    EXPECT_TRUE(tray->updates.empty());  // no run took place
}

}  // namespace
