// The front end's side of a run without a window: which tasks a job takes from the settings,
// and what a finished task leaves there.
#include "TestSupport.h"

#include "engine/Engine.h"
#include "engine/PathText.h"
#include "runs/JobBuilder.h"
#include "runs/TaskResults.h"
#include "settings/FolderRecords.h"
#include "settings/SettingsKeys.h"
#include "text/Language.h"
#include "text/Texts.h"

#include <wx/config.h>
#include <wx/intl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace {

// `text` is `counts` followed by a local date and time as "YYYY-MM-DD HH:MM:SS".
bool IsSummary(const std::string& text, const std::string& counts)
{
    // A date and time in this form takes 19 characters, so the length alone rules out anything
    // extra before or after it.
    if (text.compare(0, counts.size(), counts) != 0 || text.size() != counts.size() + 19)
        return false;
    int y, mo, d, h, mi, s, used = 0;
    // The widths are upper limits, so a shorter field would still match; the count from %n must
    // reach 19 to prove that the whole rest was read. That count is not part of the 6 returned.
    return std::sscanf(text.c_str() + counts.size(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) == 6 &&
           used == 19;
}

// Two sources over scratch folders: s0 with tasks b0 and b1, s1 with task b0.
class RunPlanTest : public ::testing::Test {
protected:
    // The folder src1 is named in the settings but never made, so source 1 has nothing to list.
    // The store is filled before LoadSources, which takes the sources from it.
    RunPlanTest()
    {
        WriteFile(scratch / "src0/a.txt", "a");
        wxConfigBase* config = &settings.Store();
        config->Write("/workingfolders/s0/path", scratch / "src0");
        config->Write("/workingfolders/s0/backupfolders/b0/path", scratch / "out0");
        config->Write("/workingfolders/s0/backupfolders/b1/path", scratch / "out1");
        config->Write("/workingfolders/s1/path", scratch / "src1");
        config->Write("/workingfolders/s1/backupfolders/b0/path", scratch / "out2");
        records.LoadSources();
    }
    // Runs even when an ASSERT ended the test early, so a test in Chinese does not affect the next
    // one.
    ~RunPlanTest() override { SetUiLanguage(wxLANGUAGE_ENGLISH); }

    // The planned tasks as (source, backup) pairs.
    std::vector<std::pair<int, int>> Planned(const RunRequest& request)
    {
        std::vector<std::pair<int, int>> tasks;
        // The loop binds to a member of the temporary plan, which keeps the whole plan alive until
        // the loop ends.
        for (const engine::SourceSpec& s : PlanRun(records, 2, request).job.sources)
            for (const engine::TaskSpec& t : s.tasks)
                tasks.push_back({s.source, t.backup});
        return tasks;
    }
    // Plans a run, runs it through the engine and stores its results, as a front end does.
    void RunAndStore(const RunRequest& request)
    {
        const PlannedRun plan = PlanRun(records, 2, request);
        // A local struct cannot reach the fixture's members by itself, so it is handed pointers to
        // them; the plan it points into lives until Run has returned.
        struct Storing : engine::RunObserver {
            FolderRecords* records;
            const engine::RunJob* job;
            wxString* shown;
            void OnTaskFinished(const engine::TaskResult& r) override
            {
                // A result carries only the source's number, so its path is looked up in the job.
                for (const engine::SourceSpec& s : job->sources) {
                    if (s.source != r.source)
                        continue;
                    const wxString text = StoreTaskResult(*records, r, PathFromBytes(s.sourcePath));
                    // An empty text leaves what was shown before.
                    if (!text.empty())
                        *shown = text;
                }
            }
        } observer;
        observer.records = &records;
        observer.job = &plan.job;
        observer.shown = &shown;
        engine::CancelToken cancel;
        engine::Run(plan.job, observer, cancel);
    }
    wxString Stored(int source, int backup) { return records.StatusText({source, backup}); }

    // The order matters: the settings live in the scratch folder and the records refer to the
    // settings' store, so each is built after what it needs and destroyed before it.
    ScratchDir scratch;
    ScopedSettings settings{scratch.Path()};
    FolderRecords records{settings.Store()};
    wxString shown;  // what the status line would show after the last stored result
};

TEST_F(RunPlanTest, DisabledSourcesAndTasksAreLeftOutAndTheOnlyTaskTakenWhateverItsSwitches)
{
    RunRequest all;
    all.trigger = TriggerManual;
    EXPECT_EQ(Planned(all), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
    records.SetTaskFlag({0, 1}, &TaskOptions::disabled, true);
    records.SetSourceDisabled(1, true);
    // Task (0, 1) is out by its own switch and (1, 0) by its source's.
    EXPECT_EQ(Planned(all), (std::vector<std::pair<int, int>>{{0, 0}}));

    RunRequest one = all;
    one.onlySource = 0;
    one.onlyBackup = 1;  // disabled: still not taken
    EXPECT_TRUE(Planned(one).empty());
    one.onlyBackup = 0;
    // With this switch off the task is still planned, because the request names it; being disabled
    // is what keeps a named task out.
    records.SetTaskFlag({0, 0}, &TaskOptions::every, false);
    EXPECT_EQ(Planned(one), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(RunPlanTest, TheJobCarriesEachTasksPathsAndOptions)
{
    // A copy of the stored options is changed and put back whole, so fields not set here keep
    // their values.
    TaskOptions options = records.Task({0, 1});
    options.clear = true;
    options.clearDays = 7;
    options.excludeText = "*.iso";
    options.quiet = false;
    records.SetTask({0, 1}, options);
    RunRequest request;
    const PlannedRun plan = PlanRun(records, 2, request);
    ASSERT_EQ(plan.job.sources.size(), 2u);
    const engine::SourceSpec& s0 = plan.job.sources[0];
    EXPECT_EQ(s0.sourcePath, PathToBytes(scratch / "src0"));
    ASSERT_EQ(s0.tasks.size(), 2u);
    // This task has no options in the settings, so these checks pin the defaults; comparing it
    // with the edited task also shows that options do not leak from one to the other.
    const engine::TaskSpec& plain = s0.tasks[0];
    EXPECT_EQ(plain.backupPath, PathToBytes(scratch / "out0"));
    EXPECT_EQ(plain.masks, defaults::ExcludeText);
    EXPECT_TRUE(plain.exclude);
    EXPECT_FALSE(plain.clear);
    EXPECT_EQ(plain.clearDays, 30);
    EXPECT_TRUE(plain.quiet);
    const engine::TaskSpec& edited = s0.tasks[1];
    EXPECT_TRUE(edited.clear);
    EXPECT_EQ(edited.clearDays, 7);
    EXPECT_EQ(edited.masks, "*.iso");
    EXPECT_FALSE(edited.quiet);
}

TEST_F(RunPlanTest, SummaryIsStoredAndTheSelectedTaskShown)
{
    RunRequest request;
    request.onlySource = 0;
    request.onlyBackup = 0;
    RunAndStore(request);
    const wxString summary = Stored(0, 0);
    // The source holds the single file a.txt, hence one copied.
    EXPECT_TRUE(IsSummary(summary.utf8_string(), "1 copied, 0 deleted, 0 errors.")) << summary;
    EXPECT_EQ(summary, shown);
    wxString untouched;
    ASSERT_TRUE(records.MakeTaskKey(0, 1, "statustext", untouched));
    EXPECT_FALSE(settings.Store().Exists(untouched)) << "the task that did not run keeps no text";
}

TEST_F(RunPlanTest, SummaryInChinese)
{
    SetUiLanguage(wxLANGUAGE_CHINESE_SIMPLIFIED);
    RunRequest request;
    request.onlySource = 0;
    request.onlyBackup = 0;
    RunAndStore(request);
    const std::string summary = Stored(0, 0).utf8_string();
    // The literal is split before each digit because a hex escape takes in every hex digit that
    // follows: \xB6 and 1 written together would be read as one escape.
    EXPECT_TRUE(IsSummary(summary, "\xE5\xA4\x8D\xE5\x88\xB6" "1 \xE5\x88\xA0\xE9\x99\xA4" "0 \xE5\x87\xBA\xE9\x94\x99" "0 "))
        << summary;
}

TEST_F(RunPlanTest, OnlyTheSelectedTaskIsShown)
{
    records.SetSelectedSource(1);  // another task is selected
    shown = "untouched";
    RunRequest request;
    request.onlySource = 0;
    request.onlyBackup = 0;
    RunAndStore(request);
    EXPECT_NE(Stored(0, 0), shown);
    // The result is stored for task (0, 0), but the text handed back belongs to the selected
    // source 1, which has no result and so gets the greeting.
    EXPECT_EQ(Greeting(), shown);  // the selected task has never run
}

TEST_F(RunPlanTest, ASourceThatListsNothingLeavesTheErrorTextAndASkippedTaskNothing)
{
    records.SetStatusText({0, 0}, "before");
    // A task that would copy a folder onto itself is skipped, and its earlier text must survive;
    // task (0, 1) of the same source still runs.
    records.SetBackupPath({0, 0}, scratch / "src0");  // the source itself
    RunRequest request;
    RunAndStore(request);
    EXPECT_EQ(Stored(0, 0), "before");
    EXPECT_TRUE(IsSummary(Stored(0, 1).utf8_string(), "1 copied, 0 deleted, 0 errors."));
    // Source 1 lists nothing, so its task gets this message in place of a summary with counts.
    EXPECT_EQ(Stored(1, 0), ErrorOrEmptyMessage(scratch / "src1"));
}

struct DueCase {
    RunTrigger trigger;
    long elapsed;
    const char* every;
    bool due;
};

// A timer run takes a task when the counter divides evenly: 120 by 60 does, 119 leaves 59, and -14
// by 7 also leaves 0. A period of 0 is never due on the timer. The start case is not due even with
// period 1, while the manual case is due although 3 is no multiple of 60.
TEST_F(RunPlanTest, TimerRunsTakeTasksWhosePeriodDividesTheCounter)
{
    const DueCase cases[] = {
        {TriggerTimer, 120, "60", true}, {TriggerTimer, 119, "60", false}, {TriggerTimer, -14, "7", true},
        {TriggerTimer, 5, "0", false},   {TriggerStart, 0, "1", false},    {TriggerManual, 3, "60", true},
    };
    for (const DueCase& c : cases) {
        // Written straight to the store and not through the records, so each case relies on
        // IsTaskDue seeing the new value.
        settings.Store().Write("/workingfolders/s0/backupfolders/b0/textctrlevery", wxString(c.every));
        EXPECT_EQ(IsTaskDue(records, c.trigger, c.elapsed, 0, 0), c.due) << c.trigger << " " << c.elapsed << " " << c.every;
    }
}

}  // namespace
