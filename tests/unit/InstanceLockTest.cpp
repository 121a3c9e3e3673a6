// The lock that keeps a user to one running Brisvane: held only while its holder lives,
// whatever is left at its path, and telling a later start what holds it.
#include "TestSupport.h"

#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <functional>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char Name[] = "Brisvane-ann";

std::string LockPath(const ScratchDir& folder)
{
    return (folder / (std::string(Name) + ".lock")).utf8_string();
}

// Whatever a dead instance, an older version or an accident left where the lock file goes
// never keeps a start from taking the lock.
TEST(InstanceLock, IsTakenWhateverWasLeftAtItsPath)
{
    struct Case {
        const char* name;
        std::function<void(const ScratchDir&)> make;
    };
    const Case cases[] = {
        {"nothing", [](const ScratchDir&) {}},
        {"an empty file", [](const ScratchDir& s) { WriteFile(wxString::FromUTF8(LockPath(s)), ""); }},
        {"damaged content", [](const ScratchDir& s) { WriteFile(wxString::FromUTF8(LockPath(s)), std::string("\xff\0x\n", 4)); }},
        // A killed instance's process id that another live process now has.
        {"the process id of a live process",
         [](const ScratchDir& s) { WriteFile(wxString::FromUTF8(LockPath(s)), std::to_string(getppid()) + "\n"); }},
        {"a file without permissions",
         [](const ScratchDir& s) {
             WriteFile(wxString::FromUTF8(LockPath(s)), "");
             ASSERT_EQ(0, chmod(LockPath(s).c_str(), 0));
         }},
        {"a file of another owner",
         [](const ScratchDir& s) {
             WriteFile(wxString::FromUTF8(LockPath(s)), "");
             if (geteuid() == 0) {
                 ASSERT_EQ(0, chown(LockPath(s).c_str(), 12345, 12345));
             }
         }},
        {"an empty folder", [](const ScratchDir& s) { ASSERT_EQ(0, mkdir(LockPath(s).c_str(), 0700)); }},
        {"a FIFO", [](const ScratchDir& s) { ASSERT_EQ(0, mkfifo(LockPath(s).c_str(), 0600)); }},
        {"a dangling link", [](const ScratchDir& s) { ASSERT_EQ(0, symlink("gone", LockPath(s).c_str())); }},
        {"a link to a file of the user's",
         [](const ScratchDir& s) {
             WriteFile(s / "mine.txt", "mine");
             ASSERT_EQ(0, symlink("mine.txt", LockPath(s).c_str()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir folder;
        c.make(folder);
        {
            InstanceLock lock(folder.Path().utf8_string(), Name, "window");
            EXPECT_EQ(lock.GetState(), InstanceLock::State::Taken) << lock.Problem();
            InstanceLock second(folder.Path().utf8_string(), Name, "console run");
            EXPECT_EQ(second.GetState(), InstanceLock::State::HeldByAnother) << second.Problem();
            EXPECT_EQ(second.HolderRole(), "window");
        }
        InstanceLock again(folder.Path().utf8_string(), Name, "window");
        EXPECT_EQ(again.GetState(), InstanceLock::State::Taken) << "let go by its holder: " << again.Problem();
        if (PathExists(folder / "mine.txt")) {
            EXPECT_EQ(ReadFile(folder / "mine.txt"), "mine") << "a link is never followed";
        }
    }
}

// When no lock can be had at all, the reason names the path, for the start to tell.
TEST(InstanceLock, SaysWhyWhenNoLockCanBeHad)
{
    ScratchDir folder;
    WriteFile(folder / "Brisvane-ann.lock/kept", "a folder with something in it");
    const std::pair<std::string, std::string> cases[] = {
        {(folder / "missing").utf8_string(), "No such file or directory"},
        {folder.Path().utf8_string(), "Is a directory"},
    };
    for (const auto& [where, reason] : cases) {
        InstanceLock lock(where, Name, "window");
        EXPECT_EQ(lock.GetState(), InstanceLock::State::Unavailable) << where;
        EXPECT_NE(lock.Problem().find(where + "/Brisvane-ann.lock: "), std::string::npos) << lock.Problem();
        EXPECT_NE(lock.Problem().find(reason), std::string::npos) << lock.Problem();
    }
    EXPECT_EQ(ReadFile(folder / "Brisvane-ann.lock/kept"), "a folder with something in it");
}

// The kernel lets the lock go when its holder is killed: no stale lock survives a kill -9.
TEST(InstanceLock, IsLetGoWhenItsHolderIsKilled)
{
    ScratchDir folder;
    const std::string where = folder.Path().utf8_string();
    pid_t holder = -1;
    {
        InstanceLock lock(where, Name, "console run");
        ASSERT_EQ(lock.GetState(), InstanceLock::State::Taken) << lock.Problem();
        // The child shares the locked open file; the lock stays with it once ours is closed.
        holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            pause();
            _exit(0);
        }
    }
    InstanceLock whileAlive(where, Name, "window");
    const InstanceLock::State stateWhileAlive = whileAlive.GetState();
    const std::string roleWhileAlive = whileAlive.HolderRole();
    ASSERT_EQ(0, kill(holder, SIGKILL));
    EXPECT_EQ(stateWhileAlive, InstanceLock::State::HeldByAnother);
    EXPECT_EQ(roleWhileAlive, "console run");

    int status = 0;
    ASSERT_EQ(holder, waitpid(holder, &status, 0));
    InstanceLock afterKill(where, Name, "window");
    EXPECT_EQ(afterKill.GetState(), InstanceLock::State::Taken) << afterKill.Problem();
}

}  // namespace
