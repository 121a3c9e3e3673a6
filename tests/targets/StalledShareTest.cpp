// A share whose server stops answering (its SSH server stopped with SIGSTOP) never holds the
// program: a close request ends it within a few seconds, whatever the run is stuck in.
#include "MountedTarget.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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

TEST(StalledShare, CtrlCEndsTheConsoleRunWithinSecondsWhileTheShareDoesNotAnswer)
{
    ScratchDir scratch;
    const std::string share = (scratch / "share").utf8_string();
    std::string whyNot;
    const auto target = MountedTarget::Mount(TargetKind::Sshfs, (scratch / "server").utf8_string(), share, whyNot);
    if (!target)
        GTEST_SKIP() << whyNot;
    // Large enough that the copy is under way when the server stops.
    const std::string big = (scratch / "src/big.bin").utf8_string();
    std::filesystem::create_directories(std::filesystem::path(big).parent_path());
    ASSERT_EQ(0, std::system(("head -c 256M /dev/urandom > '" + big + "'").c_str()));
    WriteFile(scratch / "work/Brisvane.ini", "[workingfolders/s]\npath=" + (scratch / "src").utf8_string() +
                                                 "\n[workingfolders/s/backupfolders/b0]\npath=" + share +
                                                 "/backup\ncheckboxstart=1\n");
    ProgramRun run(scratch / "work", {"--once", "--no-window"});
    // The server stops once the copy has begun writing.
    const std::string served = (scratch / "server/served/backup").utf8_string();
    ASSERT_TRUE(PollUntil([&] { return WritingInto(served); }, std::chrono::seconds(20))) << "the copy never began";
    target->PauseServer(true);
    ASSERT_TRUE(PollUntil([&] { return WaitsOnTheShare(run.Pid()); }, std::chrono::seconds(20)))
        << "the run never waited on the share";
    const auto asked = std::chrono::steady_clock::now();
    run.Signal(SIGINT);
    ASSERT_TRUE(run.WaitForExit(std::chrono::seconds(10))) << "still running 10 s after Ctrl+C";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(6));
    EXPECT_EQ(1, run.ExitStatus());
    EXPECT_NE(std::string::npos, run.Stderr().find("Cancelled.")) << run.Stderr();
}

}  // namespace
