// A backup drive or share that stops answering in the middle of a task: once the run's answer
// limit passes without progress, the task ends with one error naming its backup folder and
// clears nothing, and the next task runs. The thread left behind touches nothing of the run
// once its call returns: no report reaches the observer, nothing is cleared, no temporary
// file stays.
#include "EngineTestKit.h"
#include "RefusingDrive.h"

#include "engine/PathText.h"
#include "engine/StallWatch.h"
#include "platform/TemporaryFiles.h"

#include <chrono>
#include <future>

namespace {

using Call = RefusingDrive::Call;
using std::chrono::milliseconds;

constexpr milliseconds AnswerLimit{1500};
constexpr std::chrono::seconds Bound{30};  // far beyond the limit: a run still going is held for good

engine::TargetTraits ExactDrive(const std::string&)
{
    return engine::TargetTraits();
}

// A source with three files backed up twice: to "dest" (the drive that stops answering) and
// "dest2", each holding an old file without a source, which clearing at 0 days deletes.
class StalledDrive : public EngineTest {
public:
    StalledDrive()
    {
        for (const char* name : {"a.txt", "b.txt", "sub/c.txt"})
            WriteFile(Src(name), std::string("content of ") + name);
        WriteFile(Dest("orphan.txt"), "gone from the source");
        WriteFile(OtherDest("orphan.txt"), "gone from the source");
        SetMTime(Dest("orphan.txt"), Now() - 10 * Day);
        SetMTime(OtherDest("orphan.txt"), Now() - 10 * Day);
        engine::SourceSpec source;
        source.sourcePath = PathToBytes(Src());
        for (const wxString& backup : {Dest(), OtherDest()}) {
            engine::TaskSpec backupTask;
            backupTask.backup = int(source.tasks.size());
            backupTask.backupPath = PathToBytes(backup);
            backupTask.clear = true;
            backupTask.clearDays = 0;
            source.tasks.push_back(backupTask);
        }
        job.sources = {source};
        job.machine.probeTarget = ExactDrive;
        job.answerLimit = AnswerLimit;
    }

    wxString OtherDest(const wxString& relative = wxString()) const
    {
        return scratch.Path() + "/dest2" + (relative.empty() ? wxString() : "/" + relative);
    }

    // Runs the job on a thread of the test; false when it did not end within `Bound`.
    bool RunJob(RefusingDrive& drive)
    {
        auto run = std::async(std::launch::async, [this] { return engine::Run(job, observer, cancel); });
        if (run.wait_for(Bound) != std::future_status::ready) {
            drive.Release();  // lets the run end, so that the test does not hang
            run.wait();
            return false;
        }
        report = run.get();
        return true;
    }

    engine::RunReport report;
};

struct StallCase {
    const char* name;
    Call call;
    bool probe;  // the backup folder is probed: its first rename is the probe's
    unsigned workers;
};

class StalledCall : public StalledDrive, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledCall, EndsTheTaskNamingTheBackupFolderClearsNothingAndRunsTheNext)
{
    const StallCase& c = GetParam();
    job.fileWorkers = c.workers;
    if (c.probe)
        job.machine.probeTarget = engine::ProbeBackupFolder;
    RefusingDrive drive(Dest());
    drive.StopAnswering(c.call);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunJob(drive)) << "the run waited on the drive for good";
    EXPECT_GE(std::chrono::steady_clock::now() - start, AnswerLimit);
    ASSERT_TRUE(drive.WaitCallHeld(milliseconds(0))) << "no call waited on the drive: the case tests nothing";

    ASSERT_EQ(2u, report.tasks.size());
    const engine::TaskResult& stalled = report.tasks[0];
    EXPECT_TRUE(stalled.notAnswering);
    EXPECT_EQ(1, stalled.counters.errors);
    EXPECT_FALSE(report.tasks[1].notAnswering);
    EXPECT_EQ(3, report.tasks[1].counters.copied) << "the next task lists the source afresh and copies";
    EXPECT_EQ(1, report.tasks[1].counters.deleted);
    ASSERT_EQ(1u, observer.errors.size());
    EXPECT_EQ(engine::ErrorKind::DriveNotAnswering, observer.errors[0].kind);
    EXPECT_EQ(PathToBytes(Dest()), observer.errors[0].path);
    EXPECT_EQ(0, observer.errors[0].backup);
    ExpectCountedErrorsNamed(observer);
    EXPECT_TRUE(PathExists(Dest("orphan.txt")));
    EXPECT_FALSE(PathExists(OtherDest("orphan.txt")));
    ASSERT_EQ(1u, report.stuck.size());

    // The drive answers again: the thread left behind goes on to its end on its own.
    const size_t progress = observer.progress.size();
    drive.Release();
    ASSERT_TRUE(report.stuck[0]->WaitEnded(Bound));
    EXPECT_EQ(progress, observer.progress.size()) << "a report of the given-up task reached the observer";
    EXPECT_EQ(1u, observer.errors.size());
    EXPECT_EQ(2u, observer.results.size());
    EXPECT_TRUE(PathExists(Dest("orphan.txt"))) << "the given-up task cleared after all";
    for (const std::string& path : TreeOf(Dest()))
        EXPECT_FALSE(IsTemporaryName(path.substr(path.rfind('/', path.size() - 2) + 1))) << path;
}

INSTANTIATE_TEST_SUITE_P(Table, StalledCall,
                         ::testing::Values(StallCase{"CopyData", Call::Data, false, 1},
                                           StallCase{"CopyDataOnWorkers", Call::Data, false, 4},
                                           StallCase{"LeftoverListing", Call::Listing, false, 4},
                                           StallCase{"CopyRename", Call::Rename, false, 1},
                                           StallCase{"ProbeRename", Call::Rename, true, 4},
                                           // The next task's listing no longer looks at the folder.
                                           StallCase{"BackupFolderStatus", Call::Status, false, 1}),
                         [](const ::testing::TestParamInfo<StallCase>& row) { return std::string(row.param.name); });

// The limit is on a wait without progress, not on the task: a slow drive that answers every
// call is never given up, however long its task takes in all.
TEST_F(StalledDrive, ASlowDriveThatAnswersIsNotGivenUp)
{
    for (int i = 0; i < 6; ++i)
        WriteFile(Src(wxString::Format("slow%d.txt", i)), "slowly copied");
    job.fileWorkers = 1;
    RefusingDrive drive(Dest());
    drive.SlowData(AnswerLimit / 4);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunJob(drive));
    ASSERT_GT(std::chrono::steady_clock::now() - start, AnswerLimit) << "the drive was not slow: the case tests nothing";
    ASSERT_EQ(2u, report.tasks.size());
    EXPECT_FALSE(report.tasks[0].notAnswering);
    EXPECT_EQ(9, report.tasks[0].counters.copied);
    EXPECT_EQ(0, report.tasks[0].counters.errors);
    EXPECT_TRUE(report.stuck.empty());
}

}  // namespace
