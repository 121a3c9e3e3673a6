// Which tasks a run takes for each of its reasons, how Backup Now chooses them, what a
// source folder that lists nothing leaves behind, and the window state around a run.
#include "MainFramePeer.h"
#include "RunFixture.h"

#include "runs/RunTrigger.h"
#include "text/ProgramName.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/combobox.h>
#include <wx/button.h>
#include <wx/tglbtn.h>

#include <set>

namespace {

using Task = std::pair<std::string, std::string>;  // source group, task group

// Apart from one empty folder, no test here makes the source folders it names. A task that is run
// therefore copies nothing and leaves an error text in its stored status, and that text is how the
// tests tell which tasks a run took.
class RunDriverTest : public RunFixture {
protected:
    // The tasks (of `all`) that hold the error text of a run over their missing folder.
    std::set<Task> TasksThatRan(const std::vector<Task>& all)
    {
        std::set<Task> ran;
        for (const Task& t : all) {
            // The expected text is built from the folder named after the source group, so this
            // works only when group "s0" has Folder("s0") as its path. A test that gives a source
            // another path has to check the stored status itself.
            if (RanOverNothing(t.first, t.second, Folder(t.first)))
                ran.insert(t);
        }
        return ran;
    }
};

TEST_F(RunDriverTest, BackupNowWithoutAllRunsOnlyTheSelectedTaskWhateverItsSwitches)
{
    struct Case {
        const char* name;
        const char* sourceDisabled;
        const char* taskDisabled;
        bool runs;
    };
    // The two disabled cases expect an empty set, not another task: when the selected task may not
    // run, the press must not fall back to a task that is due, such as (s0, b0).
    const Case cases[] = {
        {"enabled", "0", "0", true},
        {"task disabled", "0", "1", false},
        {"source disabled", "1", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selected task (s0, b1) has every switch off; the others would all be due.
        const IniText::Keys due{{"checkboxstart", "1"}, {"checkboxexit", "1"}};
        // The two index keys make the selection: source 0, and in it task 1, which is (s0, b1).
        // Changing the order of the tasks below would select a different one.
        OpenWith(IniText()
                     .Global("indexworkingfolder", 0)
                     .Source("s0", Folder("s0"), {{"indexbackupfolder", "1"}, {"disabled", c.sourceDisabled}})
                     .Task("s0", "b0", Folder("out0"), due)
                     .Task("s0", "b1", Folder("out1"),
                           {{"checkboxevery", "0"}, {"disabled", c.taskDisabled}})
                     .Source("s1", Folder("s1"))
                     .Task("s1", "b0", Folder("out2"), due));
        // With All checked the press would take the other enabled tasks too, and the expected sets
        // below would no longer hold.
        ASSERT_FALSE(Controls(frame).checkboxAll->GetValue());

        PressBackupNow();

        const std::set<Task> expected = c.runs ? std::set<Task>{{"s0", "b1"}} : std::set<Task>{};
        EXPECT_EQ(TasksThatRan({{"s0", "b0"}, {"s0", "b1"}, {"s1", "b0"}}), expected);
        // Holds in the case that runs as well: a source that lists nothing does not get its backup
        // folder created.
        EXPECT_FALSE(PathExists(Folder("out1")));
        CloseWindow();
    }
}

TEST_F(RunDriverTest, BackupNowWithAllRunsEveryEnabledTaskOfEveryEnabledSource)
{
    // Of the five tasks two drop out: (s0, b1) by its own switch and (s1, b0) by that of its
    // source. (s0, b0) has its timer switch off and still runs, because that switch does not count
    // for a press.
    OpenWith(IniText()
                 .Source("s0", Folder("s0"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxevery", "0"}})
                 .Task("s0", "b1", Folder("out1"), {{"disabled", "1"}})
                 .Source("s1", Folder("s1"), {{"disabled", "1"}})
                 .Task("s1", "b0", Folder("out2"))
                 .Source("s2", Folder("s2"))
                 .Task("s2", "b0", Folder("out3"))
                 .Task("s2", "b1", Folder("out4")));
    Controls(frame).checkboxAll->SetValue(true);

    PressBackupNow();

    EXPECT_EQ(TasksThatRan({{"s0", "b0"}, {"s0", "b1"}, {"s1", "b0"}, {"s2", "b0"}, {"s2", "b1"}}),
              (std::set<Task>{{"s0", "b0"}, {"s2", "b0"}, {"s2", "b1"}}));
}

TEST_F(RunDriverTest, EachReasonRunsTheTasksDueForIt)
{
    // One source per task, so each task's folder names it.
    const std::vector<std::pair<Task, IniText::Keys>> tasks = {
        {{"s0", "b0"}, {{"checkboxstart", "1"}, {"checkboxevery", "0"}}},
        {{"s1", "b0"}, {{"checkboxexit", "1"}, {"checkboxevery", "0"}}},
        {{"s2", "b0"}, {{"textctrlevery", "60"}}},
        {{"s3", "b0"}, {{"textctrlevery", "7"}}},
        {{"s4", "b0"}, {{"checkboxevery", "0"}, {"textctrlevery", "1"}}},
        {{"s5", "b0"}, {{"textctrlevery", "0"}}},  // edited by hand: never due by the timer
        {{"s6", "b0"}, {{"checkboxstart", "1"}, {"disabled", "1"}}},
    };
    struct Case {
        RunTrigger trigger;
        long elapsed;
        std::set<Task> due;
    };
    // The timer rows fit a task being due when the minute is a multiple of its interval. 120 is 2
    // * 60 but leaves 1 over 7, so only s2 runs; 140 is 20 * 7 but leaves 20 over 60, so only s3
    // runs; 0 is a multiple of both. s4 stays out at interval 1 because its timer switch is off.
    // The once trigger takes the start and exit tasks together, and s6 is in no row since it is
    // disabled.
    const Case cases[] = {
        {TriggerStart, 120, {{"s0", "b0"}}},
        {TriggerExit, 120, {{"s1", "b0"}}},
        {TriggerTimer, 120, {{"s2", "b0"}}},
        {TriggerTimer, 140, {{"s3", "b0"}}},
        {TriggerTimer, 0, {{"s2", "b0"}, {"s3", "b0"}}},
        {TriggerOnce, 120, {{"s0", "b0"}, {"s1", "b0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << c.trigger << " at minute " << c.elapsed);
        IniText ini;
        // Holds the due tasks and the others alike, so a task that ran without being due shows up
        // in the comparison too.
        std::vector<Task> all;
        for (const auto& [task, keys] : tasks) {
            ini.Source(task.first, Folder(task.first)).Task(task.first, task.second, Folder("out_" + task.first), keys);
            all.push_back(task);
        }
        OpenWith(ini);
        // Has to come after the window is opened, which provides the schedule, and before the run,
        // whose timer trigger depends on the minute. The run itself must leave the count as it is.
        frame->Schedule().SetMinutes(c.elapsed);

        RunToEnd(c.trigger);

        EXPECT_EQ(TasksThatRan(all), c.due);
        EXPECT_EQ(frame->Schedule().Minutes(), c.elapsed);
        CloseWindow();
    }
}

TEST_F(RunDriverTest, SourceFolderThatListsNothingGivesEachDueTaskTheErrorText)
{
    const wxString missing = Folder("gone");
    ASSERT_TRUE(wxFileName::Mkdir(Folder("empty")));  // a folder without files
    // A missing folder and an existing one without files must end the same way.
    for (const wxString& source : {missing, Folder("empty")}) {
        SCOPED_TRACE(source);
        OpenWith(IniText()
                     .Source("s0", source)
                     .Task("s0", "b0", Folder("outa"))
                     .Task("s0", "b1", Folder("outb"))
                     .Task("s0", "b2", Folder("outc"), {{"checkboxevery", "0"}}));
        // All brings in b2 although its timer switch is off, which makes three tasks and so three
        // listings of the one source.
        Controls(frame).checkboxAll->SetValue(true);
        PressBackupNow();

        EXPECT_EQ(StoredStatus("s0", "b0"), ErrorOrEmptyMessage(source));
        EXPECT_EQ(StoredStatus("s0", "b1"), ErrorOrEmptyMessage(source));
        EXPECT_EQ(StoredStatus("s0", "b2"), ErrorOrEmptyMessage(source));
        // A listing that found nothing is tried again for the next task.
        EXPECT_EQ(gate.Listings(0), 3);
        for (const char* out : {"outa", "outb", "outc"})
            EXPECT_FALSE(PathExists(Folder(out))) << out;
        // The selected task's text is what the status line shows afterwards.
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), ErrorOrEmptyMessage(source));
        CloseWindow();
    }
}

TEST_F(RunDriverTest, DuringARunTheToggleIsPressedTheTimerStoppedAndTheTaskControlsDisabled)
{
    OpenWith(IniText().Source("s0", Folder("s0")).Task("s0", "b0", Folder("out")));
    const wxString preparing = PreparingSourceMessage(Folder("s0"));
    // The task's progress text is a moment inside the task.
    std::vector<bool> insideTask;  // busy picture, source list enabled, toggle and Hide enabled
    // The tray is told of the progress while the task is going on, so the hook can read the state
    // of the controls at that moment. Comparing the tooltip picks out the one update wanted among
    // those of the run.
    tray->onUpdate = [&](const TrayUpdate& u) {
        if (u.tooltip == preparing)
            insideTask = {u.picture == TrayPicture::Busy, Controls(frame).comboboxSource->IsEnabled(),
                          Controls(frame).togglebuttonBackupNow->IsEnabled() && Controls(frame).buttonHide->IsEnabled()};
    };
    DuringRun(
        [&] {
            // The run was started by a direct call and not by a click, so it is the run that
            // pressed the toggle.
            EXPECT_TRUE(Controls(frame).togglebuttonBackupNow->GetValue());
            EXPECT_FALSE(frame->Schedule().IsTicking());
        },
        [&] { frame->RunBackup(TriggerManual); });
    // The hook refers to local variables of this test, so it is taken off before they go; a later
    // tray update would otherwise write to a vector that no longer exists.
    tray->onUpdate = nullptr;
    // If the preparing text had not come, the vector would still be empty and the comparison would
    // fail, so a missed moment cannot pass unnoticed.
    EXPECT_EQ(insideTask, (std::vector<bool>{true, false, true}));

    EXPECT_FALSE(Controls(frame).togglebuttonBackupNow->GetValue());
    EXPECT_TRUE(frame->Schedule().IsTicking());
    EXPECT_EQ(frame->Schedule().IntervalMs(), 60000);
    EXPECT_TRUE(Controls(frame).comboboxSource->IsEnabled());
    // Calling back() on an empty vector is undefined, so the test stops here if there was no
    // update.
    ASSERT_FALSE(tray->updates.empty());
    EXPECT_EQ(tray->updates.back().picture, TrayPicture::Idle);
    EXPECT_EQ(tray->updates.back().tooltip, program::WindowTitle());
}

TEST_F(RunDriverTest, BackupNowWithNoSourcesKeepsTheTogglePressedAndRunsNothing)
{
    OpenWith(IniText().Global("elapsed", 3));
    frame->Schedule().SetMinutes(3);
    Click(Controls(frame).togglebuttonBackupNow);
    ASSERT_TRUE(WaitUntil([&] { return Controls(frame).togglebuttonBackupNow->GetValue(); }));
    // There is no event to wait for when nothing happens. The condition stays false, so this lets
    // 100 ms pass, in which a run started late would show in the tray; the result is of no
    // interest.
    WaitUntil([] { return false; }, std::chrono::milliseconds(100));

    EXPECT_TRUE(Controls(frame).togglebuttonBackupNow->GetValue());
    EXPECT_TRUE(frame->Schedule().IsTicking());
    EXPECT_TRUE(tray->updates.empty());
    Tick();  // a pressed toggle means busy: the tick is not counted
    EXPECT_EQ(frame->Schedule().Minutes(), 3);
}

TEST_F(RunDriverTest, APressWhileACancelledRunUnwindsIsRefused)
{
    OpenWith(IniText()
                 .Source("s0", Folder("s0"))
                 .Task("s0", "b0", Folder("out0"))
                 .Source("s1", Folder("s1"))
                 .Task("s1", "b0", Folder("out1")));
    Controls(frame).checkboxAll->SetValue(true);
    // Counts the tray updates made while the press is handled. A run that started there would
    // announce itself in the tray, so 0 stands for no second run.
    int runsStartedInside = 0;
    DuringRun(
        [&] {
            // Released (the run is cancelled) and pressed again before it has unwound.
            Controls(frame).togglebuttonBackupNow->SetValue(false);
            // SetValue changes the toggle without sending an event, so the press is built and
            // delivered by hand below.
            Controls(frame).togglebuttonBackupNow->SetValue(true);
            wxCommandEvent press(wxEVT_TOGGLEBUTTON, Controls(frame).togglebuttonBackupNow->GetId());
            press.SetEventObject(Controls(frame).togglebuttonBackupNow);
            // A toggle event carries the new state in its int: 1 makes IsChecked() true, as a real
            // press does.
            press.SetInt(1);
            const size_t before = tray->updates.size();
            // The handler runs inside this call, so the difference in the count belongs to it
            // alone, and the toggle can be checked straight afterwards while the first run is
            // still unwinding.
            Controls(frame).togglebuttonBackupNow->ProcessWindowEvent(press);
            runsStartedInside = int(tray->updates.size() - before);
            EXPECT_FALSE(Controls(frame).togglebuttonBackupNow->GetValue()) << "the press was not refused";
        },
        [&] { frame->RunBackup(TriggerManual); });

    EXPECT_EQ(runsStartedInside, 0);
    // The cancelled run finished its first source and took no other.
    EXPECT_TRUE(RanOverNothing("s0", "b0", Folder("s0")));
    EXPECT_FALSE(RanOverNothing("s1", "b0", Folder("s1")));
    EXPECT_FALSE(Controls(frame).togglebuttonBackupNow->GetValue());
    EXPECT_TRUE(frame->Schedule().IsTicking());
}

}  // namespace
