// The desktop notification at the end of a run nobody watched, as the session's notification
// server receives it; and nothing, without delay, where the session has no such server.
#include "TrayDesktop.h"

#include "ChildProcess.h"
#include "FileTree.h"
#include "RecordingViewer.h"
#include "SilentBus.h"

#include <wx/filefn.h>

#include <csignal>
#include <cstdio>
#include <sstream>

namespace {

class RunNotificationTest : public TrayDesktop {
protected:
    // `option`: "--silent", a server that takes the calls and never answers them; "--actions",
    // one that shows actions.
    void StartServer(const std::string& option = std::string())
    {
        std::vector<std::string> command{BRISVANE_FAKE_NOTIFICATION_SERVER, LogPath()};
        if (!option.empty())
            command.insert(command.begin() + 1, option);
        m_server = Spawn(command, display.Name());
        ASSERT_TRUE(PollUntil([&] { return bus.HasOwner("org.freedesktop.Notifications"); }, kPatience))
            << "the notification server did not start";
    }
    void StopServer()
    {
        Stop(m_server);
        EXPECT_TRUE(PollUntil([&] { return !bus.HasOwner("org.freedesktop.Notifications"); }, kPatience));
        std::remove(LogPath().c_str());
    }
    void TearDown() override
    {
        StopServer();
        TrayDesktop::TearDown();
    }
    std::string LogPath() const { return std::string((work / "notifications.log").utf8_str()); }
    // The notifications received: summary, body, icon, urgency; tab-separated.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> lines;
        if (!PathExists(wxString::FromUTF8(LogPath())))
            return lines;
        std::istringstream in(ReadFile(wxString::FromUTF8(LogPath())));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string OutPath() const { return std::string(Folder("out").utf8_str()); }
    // The server says that the first action of its last notification was invoked.
    void InvokeLastAction() const { ASSERT_EQ(kill(m_server, SIGUSR1), 0); }
    std::vector<std::string> WaitForNotifications()
    {
        std::vector<std::string> received;
        EXPECT_TRUE(PollUntil([&] {
            received = Received();
            return !received.empty();
        }, kPatience)) << "no notification came";
        return received;
    }

private:
    pid_t m_server = -1;
};

TEST_F(RunNotificationTest, AFailingRunWithTheWindowHiddenIsToldOnce)
{
    StartServer();
    // Due at start: the window hides (no tray here: it is minimised) before the run, which finds
    // its source empty.
    wxMkdir(Folder("empty"));
    WriteIni(IniText().Source("s0", Folder("empty")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    auto program = StartProgram();
    std::vector<std::string> received;
    ASSERT_TRUE(PollUntil([&] {
        received = Received();
        return !received.empty();
    }, kPatience)) << "no notification came";
    ASSERT_TRUE(WaitForState(ClientState::Iconic));
    EXPECT_EQ(received[0], "Brisvane: backups need attention\t" + OutPath() +
                               ": source folder empty or missing\tdialog-warning\t1");

    // The exit run happens with the window shown: it tells nothing.
    screen->RequestClose(screen->FindClient(WindowTitle()));
    ASSERT_TRUE(program->WaitForExit(kPatience));
    EXPECT_EQ(Received().size(), 1u);
}

TEST_F(RunNotificationTest, AFailingRunAtStartWithTheWindowInTheTrayIsTold)
{
    StartHost(TrayHost::XfcePanel);
    StartServer();
    // Due at start: the window, just shown, goes to the tray before the run, which finds its
    // source missing. The window withdrawn at once must not count as watched.
    WriteIni(IniText().Source("s0", Folder("gone")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    auto program = StartProgram();
    ASSERT_FALSE(WaitForItem().empty()) << "no item registered with the watcher";
    std::vector<std::string> received;
    EXPECT_TRUE(PollUntil([&] {
        received = Received();
        return !received.empty();
    }, kPatience)) << "no notification came";
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "Brisvane: backups need attention\t" + OutPath() +
                               ": source folder empty or missing\tdialog-warning\t1");
    EXPECT_NE(State(), ClientState::Normal) << "the window was not in the tray";
}

// Where the server shows actions, the notification offers the run journal, and the server's click
// on it opens the journal in the desktop's viewer.
TEST_F(RunNotificationTest, TheNotificationOpensTheRunJournalWhereTheServerShowsActions)
{
    StartServer("--actions");
    const RecordingViewer viewer;
    viewer.WriteJournal();
    WriteIni(IniText().Source("s0", Folder("gone")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    auto program = StartProgram({}, viewer.Environment());
    const std::vector<std::string> received = WaitForNotifications();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "Brisvane: backups need attention\t" + OutPath() +
                               ": source folder empty or missing\tdialog-warning\t1\tshow-run-journal\tShow run journal");

    InvokeLastAction();
    ASSERT_TRUE(PollUntil([&] { return !viewer.Opened().empty(); }, kPatience)) << "the journal was not opened";
    EXPECT_EQ(viewer.Opened(), std::vector<std::string>{viewer.JournalPath()});
}

// A scheduled run ends when its backup is over, whatever the desktop's notification service
// does. (The limit is a failure threshold for a run that should end at once, not a measure.)
TEST_F(RunNotificationTest, AOnceRunEndsWithoutWaitingOnTheDesktop)
{
    struct Case {
        const char* name;
        bool silentServer;
        std::vector<std::string> environment;
    };
    const SilentBus silent(std::string((work / "silent-bus").utf8_str()));
    ASSERT_TRUE(silent.Listening());
    const Case cases[] = {
        {"a notification server that never answers", true, {}},
        {"a session bus that is not there", false,
         {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + std::string((work / "no-bus").utf8_str())}},
        {"a session bus that takes the connection and never answers", false,
         {"DBUS_SESSION_BUS_ADDRESS=" + silent.Address()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.silentServer)
            StartServer("--silent");
        WriteIni(IniText().Source("s0", Folder("gone")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
        auto program = StartProgram({"--once"}, c.environment);
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(20))) << "the end waited on the desktop";
        EXPECT_EQ(program->ExitStatus(), 1);
        if (c.silentServer) {
            // Sent all the same.
            EXPECT_TRUE(PollUntil([&] { return Received().size() == 1; }, kPatience));
        }
        StopServer();
    }
}

TEST_F(RunNotificationTest, OnceModeTellsOfErrorsOnlyAndOnlyWithAServer)
{
    struct Case {
        const char* name;
        bool server;
        bool sourceThere;
        const char* expected;  // null: no notification
    };
    const Case cases[] = {
        {"clean run", true, true, nullptr},
        {"missing source", true, false, ": source folder empty or missing"},
        {"missing source, no notification server", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.server)
            StartServer();
        if (c.sourceThere)
            MakeTree(Folder("src"), 5);
        WriteIni(IniText()
                     .Source("s0", Folder(c.sourceThere ? "src" : "gone"))
                     .Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
        auto program = StartProgram({"--once"});
        // Without a server the end is not held up waiting for one.
        ASSERT_TRUE(program->WaitForExit(kPatience));
        const std::vector<std::string> received = Received();
        if (!c.expected) {
            EXPECT_TRUE(received.empty()) << received.front();
        } else {
            ASSERT_EQ(received.size(), 1u);
            EXPECT_NE(received[0].find(OutPath() + c.expected), std::string::npos) << received[0];
        }
        StopServer();
    }
}

}  // namespace
