// A share whose server stops answering (its SSH server stopped with SIGSTOP) never holds the
// program: a close request ends it within a few seconds, whatever the run is stuck in.
#include "MountedTarget.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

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

TEST(StalledShare, CtrlCEndsTheConsoleRunWithinSecondsWhileTheShareDoesNotAnswer)
{
    ScratchDir scratch;
    const std::string share = (scratch / "share").utf8_string();
    std::string whyNot;
    const auto target = MountedTarget::Mount(TargetKind::Sshfs, (scratch / "server").utf8_string(), share, whyNot);
    if (!target)
        GTEST_SKIP() << whyNot;
    WriteFile(scratch / "src/a.txt", "content");
    WriteFile(scratch / "work/Brisvane.ini", "[workingfolders/s]\npath=" + (scratch / "src").utf8_string() +
                                                 "\n[workingfolders/s/backupfolders/b0]\npath=" + share +
                                                 "/backup\ncheckboxstart=1\n");
    target->PauseServer(true);
    ProgramRun run(scratch / "work", {"--once", "--no-window"});
    ASSERT_TRUE(PollUntil([&] { return WaitsOnTheShare(run.Pid()); }, std::chrono::seconds(20)))
        << "the run never reached the share";
    const auto asked = std::chrono::steady_clock::now();
    run.Signal(SIGINT);
    ASSERT_TRUE(run.WaitForExit(std::chrono::seconds(10))) << "still running 10 s after Ctrl+C";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(6));
    EXPECT_EQ(1, run.ExitStatus());
    EXPECT_NE(std::string::npos, run.Stderr().find("Cancelled.")) << run.Stderr();
}

}  // namespace
