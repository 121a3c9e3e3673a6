// One run at a time on a worker thread: what reaches the front end's thread and in which
// order, the worker's own idle priority, a cancel from the front end, a run given up on, and
// the minute counter.
#include "EngineTestKit.h"
#include "JournalFields.h"

#include "engine/PathText.h"
#include "runs/JournalNames.h"
#include "runs/MinuteCounter.h"
#include "runs/RunSession.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Holds the worker at its first progress report until the test lets it go, and notes the
// worker's priorities there.
class HoldingTap : public engine::RunObserver {
public:
    void OnProgress(const engine::Progress&) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_seen++ > 0)
            return;
        const id_t thread = id_t(syscall(SYS_gettid));
        nice = getpriority(PRIO_PROCESS, thread);
        ioPriority = int(syscall(SYS_ioprio_get, 1, int(thread)));
        m_held = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_release; });
    }
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_held; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_release = true;
        m_changed.notify_all();
    }
    void OnTaskFinished(const engine::TaskResult&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_tasksEnded;
        m_changed.notify_all();
    }
    // Waits until the worker has reported a task's end; false after a time bound.
    bool WaitForTaskEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_tasksEnded > 0; });
    }

    int nice = -100;
    int ioPriority = -1;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_seen = 0;
    bool m_held = false;
    bool m_release = false;
    int m_tasksEnded = 0;
};

class RunSessionTest : public EngineTest {
protected:
    RunSessionTest() { worker.SetJournalPath(PathToBytes(JournalFile())); }
    wxString JournalFile() const { return scratch / "state/brisvane/journal.log"; }

    // Two sources: one with a file that cannot be copied (a quiet task and a loud one over
    // it), one missing.
    engine::RunJob TwoSources()
    {
        WriteFile(Src("a.txt"), "a");
        WriteFile(scratch / "blocked", "a file where a folder belongs");
        engine::RunJob twoSources;
        engine::SourceSpec first;
        first.source = 0;
        first.sourcePath = PathToBytes(Src());
        for (const bool quiet : {true, false}) {
            engine::TaskSpec taskSpec;
            taskSpec.backup = int(first.tasks.size());
            taskSpec.backupPath = PathToBytes(scratch / "blocked/out");
            taskSpec.quiet = quiet;
            first.tasks.push_back(taskSpec);
        }
        engine::SourceSpec second;
        second.source = 1;
        second.sourcePath = PathToBytes(scratch / "missing");
        second.tasks.push_back(engine::TaskSpec());
        second.tasks.back().backupPath = PathToBytes(Dest());
        twoSources.sources = {first, second};
        return twoSources;
    }

    // What TwoSources() brings to the front end: the quiet task's failures (a folder not made,
    // a file not copied) come as quiet ones; the loud task's as errors, and so do the
    // listing's, which is never quiet.
    static std::vector<std::string> TwoSourcesEvents()
    {
        return {"quiet 0/0", "quiet 0/0", "task 0/0", "error 0/1", "error 0/1", "task 0/1", "error 1/0", "task 1/0", "end"};
    }

    RunSession worker;
    std::vector<std::string> events;  // in the order the front end's thread saw them
    bool ended = false;
    engine::RunReport report;

    RunSession::Events Recording()
    {
        RunSession::Events e;
        e.error = [this](const engine::EngineError& error) {
            events.push_back((error.quiet ? "quiet " : "error ") + std::to_string(error.source) + "/" +
                             std::to_string(error.backup));
        };
        e.taskFinished = [this](const engine::TaskResult& r) {
            events.push_back("task " + std::to_string(r.source) + "/" + std::to_string(r.backup));
        };
        e.runFinished = [this](const engine::RunReport& r) {
            events.push_back("end");
            report = r;
            ended = true;
        };
        return e;
    }

    // Plays the front end's thread: hands over what the worker reported until `done` holds;
    // false after a time bound.
    bool DeliverUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            worker.WaitForEvents(std::chrono::milliseconds(100));
            worker.Deliver();
        }
        return true;
    }
};

TEST_F(RunSessionTest, EndingsAndLoudErrorsReachTheFrontEndInOrder)
{
    HoldingTap tap;
    worker.SetTap(&tap);
    ASSERT_TRUE(worker.Start(TwoSources(), Recording()));
    ASSERT_TRUE(tap.WaitUntilHeld());
    EXPECT_TRUE(worker.InProgress());
    EXPECT_FALSE(worker.Start(engine::RunJob(), Recording())) << "runs never nest";
    tap.Release();

    ASSERT_TRUE(DeliverUntil([this] { return ended; }));

    EXPECT_FALSE(worker.InProgress());
    EXPECT_EQ(TwoSourcesEvents(), events);
    ASSERT_EQ(3u, report.tasks.size());
    EXPECT_TRUE(report.tasks[2].listedNothing);
    EXPECT_FALSE(report.cancelled);
}

TEST_F(RunSessionTest, ReportsWaitForTheirFollowerAndArriveInOrderOnceDelivered)
{
    ASSERT_TRUE(worker.Start(TwoSources(), RunSession::Events()));
    worker.SetEvents(Recording());  // a follower that came after the start
    // The run has ended on its thread; nothing reaches the front end before it delivers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    size_t delivered = 0;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        worker.WaitForEvents(std::chrono::milliseconds(100));
        EXPECT_EQ(delivered, events.size());
        worker.Deliver();
        delivered = events.size();
    }
    EXPECT_EQ(TwoSourcesEvents(), events);
    EXPECT_FALSE(worker.InProgress());
    EXPECT_EQ(3u, report.tasks.size());
}

// A run whose thread does not come back (a file operation on a share that does not answer)
// is given up on: it ends at once as cancelled, with the tasks that ended so far, no other run
// starts, and the session can go while the thread still waits.
TEST_F(RunSessionTest, ARunGivenUpOnEndsAsCancelledAndLeavesItsThreadBehind)
{
    HoldingTap tap;
    auto session = std::make_unique<RunSession>();
    session->SetTap(&tap);
    bool sessionEnded = false;
    engine::RunReport sessionReport;
    RunSession::Events e;
    e.runFinished = [&](const engine::RunReport& r) {
        sessionEnded = true;
        sessionReport = r;
    };
    ASSERT_TRUE(session->Start(TwoSources(), e));
    ASSERT_TRUE(tap.WaitUntilHeld());  // the thread is stuck in its first report

    session->Abandon();

    EXPECT_TRUE(sessionEnded);
    EXPECT_TRUE(sessionReport.cancelled);
    EXPECT_TRUE(sessionReport.tasks.empty());
    EXPECT_FALSE(session->InProgress());
    EXPECT_TRUE(session->Abandoned());
    EXPECT_FALSE(session->Start(TwoSources(), e)) << "the stuck thread may still wake up";
    session.reset();  // does not wait for the thread
    // The thread wakes up, finds its run cancelled and ends on its own: its cancelled listing
    // is its last report, after which it touches nothing of the test's.
    tap.Release();
    EXPECT_TRUE(tap.WaitForTaskEnd());
}

TEST_F(RunSessionTest, TheWorkerRunsAtIdlePriority)
{
    HoldingTap tap;
    worker.SetTap(&tap);
    ASSERT_TRUE(worker.Start(TwoSources(), Recording()));
    ASSERT_TRUE(tap.WaitUntilHeld());
    tap.Release();
    ASSERT_TRUE(DeliverUntil([this] { return ended; }));

    EXPECT_EQ(19, tap.nice);
    EXPECT_EQ((2 << 13) | 7, tap.ioPriority);  // best effort, lowest level
}

TEST_F(RunSessionTest, ACancelFromTheFrontEndEndsTheRunAndANewRunCanStart)
{
    HoldingTap tap;
    worker.SetTap(&tap);
    ASSERT_TRUE(worker.Start(TwoSources(), Recording()));
    ASSERT_TRUE(tap.WaitUntilHeld());
    worker.Cancel();
    tap.Release();
    ASSERT_TRUE(DeliverUntil([this] { return ended; }));
    EXPECT_TRUE(report.cancelled);
    // The listing stopped: its task did nothing, and no other began.
    EXPECT_EQ(std::vector<std::string>({"task 0/0", "end"}), events);
    ASSERT_EQ(1u, report.tasks.size());
    EXPECT_TRUE(report.tasks[0].skipped);

    ended = false;
    events.clear();
    worker.SetTap(nullptr);
    ASSERT_TRUE(worker.Start(TwoSources(), Recording()));
    ASSERT_TRUE(DeliverUntil([this] { return ended; }));
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(3u, report.tasks.size());
}

TEST_F(RunSessionTest, ProgressOfAFinishedTaskIsHandedOverBeforeItsEndingAndNotTakenAfter)
{
    WriteFile(Src("a.txt"), "a");
    engine::RunJob oneTask;
    oneTask.sources.resize(1);
    oneTask.sources[0].sourcePath = PathToBytes(Src());
    oneTask.sources[0].tasks.resize(1);
    oneTask.sources[0].tasks[0].backupPath = PathToBytes(Dest());
    RunSession::Events e = Recording();
    bool takenAfterEnding = true;
    std::vector<engine::Progress> handedBeforeEnding;
    e.lastProgress = [&](const engine::Progress& p) { handedBeforeEnding.push_back(p); };
    e.taskFinished = [&](const engine::TaskResult&) {
        engine::Progress p;
        takenAfterEnding = worker.TakeProgress(p);
    };
    ASSERT_TRUE(worker.Start(oneTask, e));
    ASSERT_TRUE(DeliverUntil([this] { return ended; }));
    EXPECT_FALSE(takenAfterEnding);
    // Nobody took progress meanwhile: the copy loop's end comes once, before the ending, so a
    // window's gauge ends full.
    ASSERT_EQ(1u, handedBeforeEnding.size());
    EXPECT_TRUE(handedBeforeEnding[0].ended);
    EXPECT_EQ(engine::Phase::Copying, handedBeforeEnding[0].phase);
}

TEST_F(RunSessionTest, TheJournalHoldsEveryFailureQuietOnesTooEachTaskAfterItsFailuresAndTheRunsEnds)
{
    ASSERT_TRUE(worker.Start(TwoSources(), Recording(), TriggerExit));
    ASSERT_TRUE(DeliverUntil([this] { return ended; }));

    std::vector<std::string> kinds;  // "failed <source file>", "task <backup folder>", or the line
    for (const auto& fields : JournalFields(ReadFile(JournalFile()))) {
        ASSERT_GE(fields.size(), 2u);
        if (fields[0] == "failed" || fields[0] == "task")
            kinds.push_back(fields[0] + " " + NameFromJournal(fields[fields[0] == "task" ? 2 : 1]).value_or("?"));
        else
            kinds.push_back(fields[0] + " " + fields[1] + (fields.size() > 2 ? " " + fields[2] : ""));
    }
    const std::string out = PathToBytes(scratch / "blocked/out");
    const std::string failedFolder = "failed " + PathToBytes(scratch / "blocked");
    const std::string failedCopy = "failed " + PathToBytes(Src("a.txt"));
    const std::string failedListing = "failed " + PathToBytes(scratch / "missing");
    // The quiet task (0/0) fails as the loud one (0/1) does; the missing source is one failure.
    EXPECT_EQ(kinds, (std::vector<std::string>{"run start exit", failedFolder, failedCopy, "task " + out, failedFolder,
                                                failedCopy, "task " + out, failedListing,
                                                "task " + PathToBytes(Dest()), "run end exit failed"}));
}

TEST_F(RunSessionTest, TheJournalNamesEveryFileTheRunTouchedByItsExactBytes)
{
    const std::vector<std::string> names = {"plain.txt", "two\nlines", "tab\there", "caf\xe9", "\xff\xfe", "照片.jpg"};
    for (const std::string& name : names)
        std::ofstream(PathToBytes(Src()) + "/" + name, std::ios::binary) << name;  // the name's bytes as they are
    WriteFile(Dest("plain.txt"), "an older, longer copy");
    engine::RunJob copyAll;
    copyAll.sources.push_back({0, PathToBytes(Src()), {engine::TaskSpec()}});
    copyAll.sources[0].tasks[0].backupPath = PathToBytes(Dest());
    ASSERT_TRUE(worker.Start(copyAll, Recording()));
    ASSERT_TRUE(DeliverUntil([this] { return ended; }));

    std::vector<std::string> touched;
    for (const auto& fields : JournalFields(ReadFile(JournalFile()))) {
        if (fields[0] == "copied new" || fields[0] == "replaced") {
            ASSERT_EQ(fields.size(), 3u);
            const std::optional<std::string> path = NameFromJournal(fields[2]);
            ASSERT_TRUE(path.has_value()) << fields[2];
            touched.push_back(fields[0] + " " + *path);
        }
    }
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back((name == "plain.txt" ? "replaced " : "copied new ") + PathToBytes(Dest()) + "/" + name);
    std::sort(touched.begin(), touched.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(touched, expected);
}

TEST_F(RunSessionTest, ADryRunWritesNoJournal)
{
    engine::RunJob dryRun;
    dryRun.dryRun = true;
    dryRun.sources.push_back({0, PathToBytes(scratch / "missing"), {engine::TaskSpec()}});
    dryRun.sources[0].tasks[0].backupPath = PathToBytes(Dest());
    ASSERT_TRUE(worker.Start(dryRun, Recording()));
    ASSERT_TRUE(DeliverUntil([this] { return ended; }));
    EXPECT_FALSE(PathExists(scratch / "state"));
}

TEST_F(RunSessionTest, AJournalThatCannotBeWrittenIsSaidOnceAndTheRunsGoOn)
{
    WriteFile(scratch / "state", "a file where the journal's folder belongs");
    WriteFile(Src("a.txt"), "a");
    engine::RunJob copyOne;
    copyOne.sources.push_back({0, PathToBytes(Src()), {engine::TaskSpec()}});
    copyOne.sources[0].tasks[0].backupPath = PathToBytes(Dest());
    std::vector<std::string> problems;
    for (int run = 0; run < 2; ++run) {
        ended = false;
        RunSession::Events following = Recording();
        following.journalProblem = [&problems](const JournalProblem& problem) { problems.push_back(problem.path); };
        ASSERT_TRUE(worker.Start(copyOne, following));
        ASSERT_TRUE(DeliverUntil([this] { return ended; }));
        ASSERT_EQ(1u, report.tasks.size());
        EXPECT_EQ(0, report.tasks[0].counters.errors);
    }
    EXPECT_EQ(ReadFile(Dest("a.txt")), "a");
    EXPECT_EQ(problems, (std::vector<std::string>{PathToBytes(scratch / "state/brisvane")}));
}

TEST(MinuteCounterTest, TicksUpAndWrapsToZeroAtItsLargestValue)
{
    MinuteCounter minutes;
    minutes.Set(41);
    minutes.Tick();
    EXPECT_EQ(42, minutes.Value());
    minutes.Set(LONG_MAX - 1);
    minutes.Tick();
    EXPECT_EQ(LONG_MAX, minutes.Value());
    minutes.Tick();
    EXPECT_EQ(0, minutes.Value());
    minutes.Set(-2);
    minutes.Tick();
    EXPECT_EQ(-1, minutes.Value());
}

}  // namespace
