// A share whose server stops answering (its SSH server stopped with SIGSTOP) never holds the
// program's end: a close request gives up the stuck run within a few seconds, and a run gives up
// the share's task once it makes no progress for the answer limit.
#include "EngineTestKit.h"
#include "MountedTarget.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include "engine/StallWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

// A file operation of the program waits for the share's answer (a FUSE request).
bool WaitsOnTheShare(pid_t pid)
{
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        std::ifstream wchan(task.path() / "wchan");
        std::string where;
        std::getline(wchan, where);
        if (where.find("fuse") != std::string::npos || where.find("request_wait_answer") != std::string::npos)
            return true;
    }
    return false;
}

// A temporary file in the served folder already holds part of a copy.
bool WritingInto(const std::string& folder)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().filename().string().rfind(".brisvane-", 0) == 0 && entry.is_regular_file(ignored) &&
            entry.file_size(ignored) > (1 << 20))
            return true;
    }
    return false;
}

// The share at scratch/share, served from scratch/server/served, and a source folder
// scratch/src holding a file large enough that its copy is under way when the server stops.
// Null, with the reason in `whyNot`, where the share cannot be mounted.
std::unique_ptr<MountedTarget> ShareAndLargeSource(const ScratchDir& scratch, std::string& whyNot)
{
    auto target = MountedTarget::Mount(TargetKind::Sshfs, (scratch / "server").utf8_string(),
                                       (scratch / "share").utf8_string(), whyNot);
    const std::string big = (scratch / "src/big.bin").utf8_string();
    std::filesystem::create_directories(std::filesystem::path(big).parent_path());
    if (target && std::system(("head -c 256M /dev/urandom > '" + big + "'").c_str()) != 0) {
        whyNot = "cannot write " + big;
        return nullptr;
    }
    return target;
}

// A close request while the run waits on the stopped share: Ctrl+C in console once mode, a
// SIGTERM (session end) to the window. The program gives up on the stuck run after a few
// seconds, says so or writes its settings, and ends with the status it would have. A thread
// inside a request that the share's FUSE driver has already sent cannot be taken down by
// anyone: the kernel keeps its working process until the share answers, and then it goes too.
TEST(StalledShare, ACloseRequestGivesUpTheStuckRunWithinSecondsWhileTheShareDoesNotAnswer)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int signal;
        int status;
        const char* onStderr;      // what the end says there, or null
        bool writesSettings;
    };
    const Case cases[] = {
        {"console once mode, Ctrl+C", {"--once", "--no-window"}, SIGINT, 1, "Cancelled.", false},
        {"window, SIGTERM", {}, SIGTERM, 0, nullptr, true},
    };
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arguments.empty() && !haveDisplay)
            GTEST_SKIP() << "no test display (DISPLAY is not set) for the window's case";
        ScratchDir scratch;
        const std::string share = (scratch / "share").utf8_string();
        std::string whyNot;
        const auto target = ShareAndLargeSource(scratch, whyNot);
        if (!target)
            GTEST_SKIP() << whyNot;
        const std::string ini = "[workingfolders/s]\npath=" + (scratch / "src").utf8_string() +
                                "\n[workingfolders/s/backupfolders/b0]\npath=" + share + "/backup\ncheckboxstart=1\n";
        WriteFile(scratch / "work/Brisvane.ini", ini);
        ProgramRun run(scratch / "work", c.arguments);
        // The server stops once the copy has begun writing.
        const std::string served = (scratch / "server/served/backup").utf8_string();
        ASSERT_TRUE(PollUntil([&] { return WritingInto(served); }, std::chrono::seconds(20))) << "the copy never began";
        target->PauseServer(true);
        const pid_t worker = run.WorkerPid();
        ASSERT_GT(worker, 0) << "the program works in a child of the process its caller knows";
        ASSERT_TRUE(PollUntil([&] { return WaitsOnTheShare(worker); }, std::chrono::seconds(20)))
            << "the run never waited on the share";
        const auto asked = std::chrono::steady_clock::now();
        run.Signal(c.signal);
        const bool ended = run.WaitForExit(std::chrono::seconds(10));
        const auto endedAfter = std::chrono::steady_clock::now() - asked;
        const bool workerStillHeld = !ProcessGone(worker);
        target->PauseServer(false);  // whatever happened, the share answers again for its unmount
        ASSERT_TRUE(ended) << "the program still ran 10 s after the close request";
        EXPECT_LT(endedAfter, std::chrono::seconds(6));
        EXPECT_EQ(c.status, run.ExitStatus()) << run.Stderr();
        // The end came while the share still did not answer, not because it answered again.
        EXPECT_TRUE(workerStillHeld);
        EXPECT_TRUE(PollUntil([&] { return ProcessGone(worker); }, std::chrono::seconds(30)))
            << "the working process was still there 30 s after the share answered again";
        if (c.onStderr) {
            EXPECT_NE(std::string::npos, run.Stderr().find(c.onStderr)) << run.Stderr();
        }
        // The window stores its minute counter on every orderly end; once mode writes nothing.
        const std::string after = ReadFile(scratch / "work/Brisvane.ini");
        EXPECT_EQ(c.writesSettings, after != ini) << after;
        if (c.writesSettings) {
            EXPECT_NE(std::string::npos, after.find("elapsed=")) << after;
        }
    }
}

TEST(StalledShare, ARunGivesUpTheShareTaskAfterTheAnswerLimitAndGoesOn)
{
    ScratchDir scratch;
    const std::string share = (scratch / "share").utf8_string();
    std::string whyNot;
    const auto target = ShareAndLargeSource(scratch, whyNot);
    if (!target)
        GTEST_SKIP() << whyNot;
    const std::string src = (scratch / "src").utf8_string();
    WriteFile(scratch / "src/small.txt", "small");
    // An old backup file without a source, on the server's side, which clearing would delete.
    const wxString orphan = scratch / "server/served/backup/orphan.txt";
    WriteFile(orphan, "gone from the source");
    SetMTime(orphan, Now() - 10 * Day);

    engine::RunJob job;
    engine::SourceSpec source;
    source.sourcePath = src;
    for (const std::string& backup : {share + "/backup", (scratch / "local").utf8_string()}) {
        engine::TaskSpec task;
        task.backup = int(source.tasks.size());
        task.backupPath = backup;
        task.clear = true;
        task.clearDays = 0;
        source.tasks.push_back(task);
    }
    job.sources = {source};
    job.fileWorkers = 2;
    job.answerLimit = std::chrono::seconds(3);
    RecordingObserver observer;
    engine::CancelToken cancel;
    auto run = std::async(std::launch::async, [&] { return engine::Run(job, observer, cancel); });

    const std::string served = (scratch / "server/served/backup").utf8_string();
    const bool began = PollUntil([&] { return WritingInto(served); }, std::chrono::seconds(20));
    if (began)
        target->PauseServer(true);
    const auto paused = std::chrono::steady_clock::now();
    const bool ended = began && run.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    const auto tookAfterPause = std::chrono::steady_clock::now() - paused;
    target->PauseServer(false);
    const engine::RunReport report = run.get();
    ASSERT_TRUE(began) << "the copy never began";
    ASSERT_TRUE(ended) << "the run was still held by the share 60 s after its server stopped";
    // The limit counts from the task's last progress, a little before the server stopped.
    std::printf("the run gave up the share's task %.1f s after its server stopped (limit 3 s)\n",
                std::chrono::duration<double>(tookAfterPause).count());

    ASSERT_EQ(2u, report.tasks.size());
    EXPECT_TRUE(report.tasks[0].notAnswering);
    EXPECT_EQ(2, report.tasks[1].counters.copied);
    ASSERT_FALSE(observer.errors.empty());
    EXPECT_EQ(engine::ErrorKind::DriveNotAnswering, observer.errors.back().kind);
    EXPECT_EQ(share + "/backup", observer.errors.back().path);
    EXPECT_TRUE(PathExists(orphan)) << "the share's task cleared";
    // The server answers again: the thread left behind ends without a word to the run.
    ASSERT_EQ(1u, report.stuck.size());
    const size_t reports = observer.progress.size() + observer.errors.size();
    EXPECT_TRUE(report.stuck[0]->WaitEnded(std::chrono::seconds(60)));
    EXPECT_EQ(reports, observer.progress.size() + observer.errors.size());
    EXPECT_TRUE(PathExists(orphan));
}

}  // namespace
