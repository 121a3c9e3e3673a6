// One running Brisvane per user, seen from outside: what a killed instance or an accident
// leaves where the lock lives never stops a start (the nightly once run above all), and a
// second start that cannot bring a window back says what it found.
#include "AppFixture.h"

#include "app/ShowChannel.h"
#include "cli/InstanceCheck.h"
#include "platform/InstanceLock.h"
#include "platform/PrivateFolder.h"
#include "text/InstanceTexts.h"
#include "text/ProgramName.h"

#include <wx/utils.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::vector<std::string> NoDisplay = {"DISPLAY", "WAYLAND_DISPLAY"};

std::string InstanceName()
{
    return program::InstanceName(wxGetUserId()).utf8_string();
}

// Where older versions kept their lock (with a process id in it): the home folder.
wxString OldLockPath()
{
    return wxGetHomeDir() + "/" + wxString::FromUTF8(InstanceName());
}

// An old lock file as older versions wrote it: the user's own, closed to others.
void WriteOldLock(const std::string& content)
{
    WriteFile(OldLockPath(), content);
    ASSERT_EQ(0, chmod(OldLockPath().utf8_str(), 0600));
}

wxString LockPath()
{
    std::string problem;
    const std::string folder = PrivateFolder(problem);
    EXPECT_FALSE(folder.empty()) << problem;
    return wxString::FromUTF8(folder + "/" + InstanceName() + ".lock");
}

bool Contains(const std::string& text, const wxString& part)
{
    return text.find(part.utf8_string()) != std::string::npos;
}

void Remove(const wxString& path)
{
    wxExecute("rm -rf '" + path + "'", wxEXEC_SYNC);
}

class InstanceCheckTest : public AppFixture {
protected:
    void SetUp() override
    {
        WriteFile(Folder("src/a.txt"), "a");
        WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    }
    void TearDown() override { RemoveLocks(); }
    static void RemoveLocks()
    {
        Remove(OldLockPath());
        Remove(LockPath());
    }

    // The window's box with the second start's message: waits for it and closes it.
    void CloseTheMessage(ProgramRun& second)
    {
        ASSERT_TRUE(PollUntil([&] { return desktop.FindClient(program::Name) != 0 || !second.IsRunning(); }))
            << "no message was shown";
        ASSERT_NE(desktop.FindClient(program::Name), 0u) << "no message was shown: " << second.Stderr();
        desktop.RequestClose(desktop.FindClient(program::Name));
        ASSERT_TRUE(second.WaitForExit(std::chrono::seconds(30)));
    }
};

// A killed instance, a crash or a power cut left its lock; later another process got its
// process id. Or the lock's place holds something no lock file should be. The scheduled run
// still backs up.
TEST_F(InstanceCheckTest, WhatIsLeftWhereTheLockLivesNeverStopsTheScheduledRun)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        bool toldOnStderr;  // no lock could be had: the run says so and goes on
    };
    const Case cases[] = {
        {"an old lock naming a live process",
         [] { WriteOldLock(std::to_string(getppid()) + "\n"); }, false},
        {"an old lock, empty", [] { WriteOldLock(""); }, false},
        {"an old lock, damaged", [] { WriteOldLock("\x01\xfe garbage"); }, false},
        {"an old lock of another mode", [] {
             WriteOldLock(std::to_string(getppid()) + "\n");
             ASSERT_EQ(0, chmod(OldLockPath().utf8_str(), 0644));
         }, false},
        {"an old lock that is a folder", [] { WriteFile(OldLockPath() + "/x", "x"); }, false},
        {"an old lock that is a FIFO", [] { ASSERT_EQ(0, mkfifo(OldLockPath().utf8_str(), 0600)); }, false},
        {"an old lock that is a dangling link", [] { ASSERT_EQ(0, symlink("gone", OldLockPath().utf8_str())); }, false},
        {"a FIFO in the lock's place", [] { ASSERT_EQ(0, mkfifo(LockPath().utf8_str(), 0600)); }, false},
        {"a dangling link in the lock's place", [] { ASSERT_EQ(0, symlink("gone", LockPath().utf8_str())); }, false},
        {"a folder with files in the lock's place", [] { WriteFile(LockPath() + "/x", "x"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remove(Folder("out"));
        c.make();

        auto program = std::make_unique<ProgramRun>(work.Path(), std::vector<std::string>{"--once"}, NoDisplay);
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(30)));

        EXPECT_EQ(program->ExitStatus(), 0) << program->Stderr();
        EXPECT_EQ(ReadFile(Folder("out/a.txt")), "a");
        EXPECT_EQ(Contains(program->Stderr(), InstanceLockProblemMessage(LockPath())), c.toldOnStderr)
            << program->Stderr();
        RemoveLocks();
    }
}

// A second start while the scheduled run works on the console: that run has no window to
// bring back, and the start says so instead of ending without a word.
TEST_F(InstanceCheckTest, ASecondStartDuringAConsoleRunSaysThatABackupIsRunning)
{
    // The lock as the console run holds it.
    InstanceLock consoleRun(InstanceName(), instance_roles::ConsoleRun);
    ASSERT_EQ(consoleRun.GetState(), InstanceLock::State::Taken) << consoleRun.Problem();

    auto second = Start();
    ASSERT_TRUE(PollUntil([&] { return Contains(second->Stderr(), Tr(texts::ScheduledBackupRunning)) || !second->IsRunning(); }))
        << second->Stderr();
    EXPECT_TRUE(Contains(second->Stderr(), Tr(texts::ScheduledBackupRunning))) << second->Stderr();
    CloseTheMessage(*second);
    EXPECT_EQ(desktop.FindClient(WindowTitle()), 0u) << "no window of its own";
    EXPECT_FALSE(PathExists(Folder("out"))) << "no run of its own";
}

// The running window's show request socket was replaced (by a folder, by a link): a second
// start cannot reach it and says so, with the reason.
TEST_F(InstanceCheckTest, ASecondStartThatCannotReachTheRunningWindowSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void(const wxString& socket)> replace;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const wxString& socket) { ASSERT_EQ(0, mkdir(socket.utf8_str(), 0700)); }, "Connection refused"},
        {"a dangling link", [](const wxString& socket) { ASSERT_EQ(0, symlink("gone", socket.utf8_str())); },
         "No such file or directory"},
    };
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out")));
    auto first = Start();
    ASSERT_TRUE(WaitForWindow(*first));
    const wxString socket = ShowChannel::SocketPath(wxGetUserId());
    ASSERT_TRUE(PathExists(socket)) << socket;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remove(socket);
        c.replace(socket);

        auto second = Start();
        const wxString told = UnreachableInstanceMessage(socket + ": " + c.reason);
        ASSERT_TRUE(PollUntil([&] { return Contains(second->Stderr(), told) || !second->IsRunning(); }));
        EXPECT_TRUE(Contains(second->Stderr(), told)) << second->Stderr();
        CloseTheMessage(*second);
        EXPECT_TRUE(first->IsRunning());
    }
    CloseAndWait(*first);
}

}  // namespace
