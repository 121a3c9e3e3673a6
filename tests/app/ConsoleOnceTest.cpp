// Once mode on the console, as a scheduler starts it where nobody is logged in (no DISPLAY,
// no WAYLAND_DISPLAY) or with --no-window: the same tasks as the window's once mode, the
// results on stdout and stderr, an exit status for each outcome, Brisvane.ini untouched.
#include "AppFixture.h"

#include "text/Texts.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the real program as a child process over a scratch tree and judges it from outside: by
// exit status, output, the copies made and the bytes of the settings file. StartOnConsole leaves
// out both display variables unless a case names others, and two tests repeat their cases through
// the fixture's Start to hold the window's once mode to the same results. Files and settings are
// written before a start, and results are read after its exit. HangingUpDisplay and
// RunIntoClosedPipe add two surroundings: a display that drops its callers and an output without a
// reader.
const std::vector<std::string> NoDisplay = {"DISPLAY", "WAYLAND_DISPLAY"};

// An X display whose socket takes connections and hangs up on each at once, as a server
// that is going away does: the socket is there, the display cannot be opened.
class HangingUpDisplay {
public:
    HangingUpDisplay()
    {
        // Takes the first free number from 200 to 299. If none is free, m_socket stays -1 and
        // m_name stays empty, which the test checks before it uses the name.
        for (int n = 200; n < 300 && m_socket < 0; ++n) {
            // The leading zero byte puts the name in Linux's abstract socket namespace, so no file
            // appears under /tmp and none has to be removed. For n = 200 the name is the zero byte
            // followed by /tmp/.X11-unix/X200.
            const std::string path = std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(n);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::copy(path.begin(), path.end(), address.sun_path);
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // Counts the name alone, not the whole of sun_path. In the abstract namespace every
            // byte within the length is part of the name, so counting the zero padding would bind
            // a different name from the one a client connects to.
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size());
            // A socket file with this number may belong to a real X server that an abstract bind
            // would not collide with, so the file is looked for as well. A number already bound in
            // the abstract namespace makes bind fail, and the loop goes on to the next.
            if (!PathExists(wxString::Format("/tmp/.X11-unix/X%d", n)) &&
                bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
                m_socket = fd;
                m_name = ":" + std::to_string(n);
            } else {
                close(fd);
            }
        }
        // Started last, when m_socket no longer changes, so the thread can read it without a lock.
        // The 50 ms limit on poll lets the loop notice m_stop even when nobody connects; a
        // descriptor of -1 is ignored by poll and just times out.
        m_hangUp = std::thread([this] {
            while (!m_stop) {
                pollfd waiting{m_socket, POLLIN, 0};
                if (poll(&waiting, 1, 50) == 1)
                    close(accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC));
            }
        });
    }
    ~HangingUpDisplay()
    {
        // The thread must have ended before the socket is closed, or it could poll a descriptor
        // number that has since been given to something else. Destroying a std::thread that was
        // not joined would also end the test program.
        m_stop = true;
        m_hangUp.join();
        close(m_socket);
    }
    const std::string& Name() const { return m_name; }

private:
    int m_socket = -1;
    std::string m_name;
    std::atomic<bool> m_stop{false};
    std::thread m_hangUp;
};

// Runs the program with its standard output a pipe that nobody reads any more. Returns the
// wait status, or -1 when it did not end within `limit`.
int RunIntoClosedPipe(const wxString& workingDir, const std::vector<std::string>& arguments,
                      std::chrono::seconds limit)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    // Closed before the fork, so neither process holds the read end and the program's first write
    // to the pipe already fails.
    close(ends[0]);
    std::vector<std::string> argv{BRISVANE_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    // The pointers refer to the strings inside argv, so argv must not grow or go away after this
    // point.
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    const std::string dir = workingDir.utf8_string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], 1);
        // These two exit codes come back as an ordinary exit status, so a start that failed shows
        // up as a status other than 0 and not as a run that never ended.
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        execv(args[0], args.data());
        _exit(127);
    }
    close(ends[1]);
    int status = -1;
    // WNOHANG keeps waitpid from blocking, so the limit holds. Past the limit the child is killed
    // and then waited for once more, so that no zombie stays behind.
    if (!PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return status;
}

class ConsoleOnceTest : public AppFixture {
protected:
    // A bare name in the environment list is a variable the run goes without, and NAME=value is
    // one it gets. An empty list leaves the test's own display in place.
    std::unique_ptr<ProgramRun> StartOnConsole(const std::vector<std::string>& arguments,
                                               const std::vector<std::string>& environment = NoDisplay)
    {
        return std::make_unique<ProgramRun>(work.Path(), arguments, environment);
    }
    static bool Contains(const std::string& text, const wxString& part) { return text.find(part.utf8_string()) != std::string::npos; }
};

TEST_F(ConsoleOnceTest, MirrorsTheTreePrintsTheSummaryAndLeavesTheSettingsFileAsItWas)
{
    // Declared outside the loop so that it goes on answering until the last case has ended.
    HangingUpDisplay hangingUp;
    ASSERT_FALSE(hangingUp.Name().empty());
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        // The window's start was tried first: the toolkit says on stderr why it gave up, and
        // the run begun beside it may have made the copies before it was cancelled.
        bool windowTriedFirst;
    };
    const Case cases[] = {
        {"no display", {"--once"}, NoDisplay, false},
        {"--no-window beside a display", {"--once", "--no-window"}, {}, false},
        {"a display that is not there", {"-o"}, {"DISPLAY=:999", "WAYLAND_DISPLAY"}, false},
        {"a display that hangs up", {"--once"}, {"DISPLAY=" + hangingUp.Name(), "WAYLAND_DISPLAY"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the copies of the case before could satisfy the file checks, and the count
        // of 2 copied would no longer follow from the two source files.
        wxFileName::Rmdir(Folder("out"), wxPATH_RMDIR_RECURSIVE);
        WriteFile(Folder("src/a.txt"), "a");
        WriteFile(Folder("src/sub/b.txt"), "bb");
        // Only the first task has checkboxstart set. The second must stay untouched, which is seen
        // by its folder never being made.
        WriteIni(IniText()
                     .Global("elapsed", 5)
                     .Source("s0", Folder("src"))
                     .Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}})
                     .Task("s0", "b1", Folder("never")));
        const std::string settings = ReadFile(IniPath());

        auto program = StartOnConsole(c.arguments, c.environment);
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(30)));

        EXPECT_EQ(program->ExitStatus(), 0) << program->Stderr();
        EXPECT_EQ(ReadFile(Folder("out/a.txt")), "a");
        EXPECT_EQ(ReadFile(Folder("out/sub/b.txt")), "bb");
        EXPECT_FALSE(PathExists(Folder("never")));
        // With no count to rely on, the empty string reduces the later search to "0 errors.",
        // which must hold either way.
        const std::string copied = c.windowTriedFirst ? "" : "2 copied, 0 deleted, ";
        const std::string prefix = (Folder("src") + "->" + Folder("out") + ": ").utf8_string();
        const std::string out = program->Stdout();
        // Compares at position 0, so a line printed ahead of the task's summary fails here, not
        // only in the count of line ends.
        EXPECT_EQ(out.compare(0, prefix.size(), prefix), 0) << out;
        EXPECT_NE(out.find(copied + "0 errors."), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line per task";
        if (!c.windowTriedFirst) {
            EXPECT_EQ(program->Stderr(), "") << "no progress line where stderr is no terminal";
        }
        EXPECT_EQ(ReadFile(IniPath()), settings);
        EXPECT_TRUE(desktop.TrayIcons().empty());
    }
}

TEST_F(ConsoleOnceTest, EachOutcomeHasItsExitStatusAndSaysWhyOnStderr)
{
    struct Case {
        const char* name;
        bool settingsFile;
        IniText ini;
        int status;
        wxString onStderr;
    };
    const wxString gone = Folder("gone");
    // Status 1 stands for a task that ran into an error, status 2 for a start that found nothing
    // to run. The first task has checkboxexit and still counts as due in once mode, while one with
    // only checkboxevery does not.
    const Case cases[] = {
        {"missing source", true,
         IniText().Source("s0", gone).Task("s0", "b0", Folder("out0"), {{"checkboxexit", "1"}}), 1, gone},
        {"no settings file", false, IniText(), 2, work.Path()},
        {"no task due in once mode", true,
         IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out0"), {{"checkboxevery", "1"}}), 2,
         work.Path()},
        {"due tasks all disabled", true,
         IniText().Source("s0", Folder("src"), {{"disabled", "1"}}).Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}}),
         2, work.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a settings file would otherwise find the one written by the case before
        // it.
        wxRemoveFile(IniPath());
        if (c.settingsFile)
            WriteIni(c.ini);
        const std::string settings = c.settingsFile ? ReadFile(IniPath()) : std::string();

        auto program = StartOnConsole({"--once"});
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(30)));

        EXPECT_EQ(program->ExitStatus(), c.status);
        EXPECT_TRUE(Contains(program->Stderr(), c.onStderr)) << program->Stderr();
        // Works both ways: an existing file must still be there, and a missing one must not have
        // been created by the run.
        EXPECT_EQ(PathExists(IniPath()), c.settingsFile);
        if (c.settingsFile) {
            EXPECT_EQ(ReadFile(IniPath()), settings);
        }
        EXPECT_FALSE(PathExists(Folder("out0")));
    }
}

// Whatever a task counts as an error is named on stderr with its path, in both front ends;
// a folder that holds a file still waiting out its days is no error at all.
TEST_F(ConsoleOnceTest, EveryCountedErrorIsNamedOnStderr)
{
    struct Case {
        const char* name;
        // Returns void because ASSERT macros need that. A failed ASSERT inside the lambda leaves
        // only the lambda; the failure is recorded and the loop goes on.
        std::function<void()> prepare;
        wxString backup;
        int status;
        wxString onStderr;  // empty: nothing
    };
    // The process id keeps the name apart from other test runs on the same machine. The last check
    // of the test makes sure that neither front end created this folder in place of the missing
    // drive.
    const wxString unmounted = "/mnt/brisvane-test-no-drive-" + wxString::Format("%d", int(getpid()));
    const Case cases[] = {
        {"folder holding a waiting file", [this] { WriteFile(Folder("out/gone/deeper/old.txt"), "o"); }, Folder("out"), 0,
         wxString()},
        {"orphan record that is a pipe",
         [this] {
             wxFileName::Mkdir(Folder("out"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
             // Opening a pipe for reading normally blocks until a writer turns up, so this case
             // also shows, by the time limit below, that the run does not hang on it.
             ASSERT_EQ(0, mkfifo(Folder("out/.brisvane-orphans").utf8_str(), 0644));
         },
         Folder("out"), 1, Folder("out/.brisvane-orphans")},
        {"drive not mounted", [] {}, unmounted + "/out", 1, "Drive not mounted: '" + unmounted + "'"},
    };
    for (const bool withDisplay : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withDisplay ? " in the window's once mode" : " on the console"));
            wxFileName::Rmdir(Folder("out"), wxPATH_RMDIR_RECURSIVE);
            WriteFile(Folder("src/a.txt"), "a");
            c.prepare();
            WriteIni(IniText()
                         .Source("s0", Folder("src"))
                         .Task("s0", "b0", c.backup, {{"checkboxstart", "1"}, {"checkboxclear", "1"}, {"textctrlclear", "30"}}));

            auto program = withDisplay ? Start({"--once"}) : StartOnConsole({"--once"});
            ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(30)));

            EXPECT_EQ(program->ExitStatus(), c.status) << program->Stderr();
            // For the case without an error the backup path itself is searched for, as an error
            // about anything inside the folder would name it.
            if (c.onStderr.empty())
                EXPECT_FALSE(Contains(program->Stderr(), c.backup)) << program->Stderr();
            else
                EXPECT_TRUE(Contains(program->Stderr(), c.onStderr)) << program->Stderr();
        }
    }
    EXPECT_FALSE(PathExists(unmounted));
}

TEST_F(ConsoleOnceTest, AStandardOutputNobodyReadsDoesNotEndTheRun)
{
    WriteFile(Folder("src0/a.txt"), "a");
    WriteFile(Folder("src1/b.txt"), "b");
    // Two tasks, so that there is still work to do after the first summary line has met the closed
    // pipe. The second copy proves that the run went on.
    WriteIni(IniText()
                 .Source("s0", Folder("src0"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}})
                 .Source("s1", Folder("src1"))
                 .Task("s1", "b0", Folder("out1"), {{"checkboxstart", "1"}}));

    const int status = RunIntoClosedPipe(work.Path(), {"--once", "--no-window"}, std::chrono::seconds(30));

    // Checked first, because -1 is no wait status and the macros below would read nonsense from
    // it. WIFEXITED then tells a normal exit from death by SIGPIPE.
    ASSERT_NE(status, -1) << "the run did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(Folder("out0/a.txt")), "a");
    EXPECT_EQ(ReadFile(Folder("out1/b.txt")), "b");
}

TEST_F(ConsoleOnceTest, ARunningInstanceMeansNothingIsBackedUp)
{
    // The first instance works in a folder of its own, so it cannot make the copies itself, and
    // the refusal shows that the check for a running instance reaches across working folders.
    ScratchDir otherWork;
    auto running = std::make_unique<ProgramRun>(otherWork.Path());
    ASSERT_TRUE(WaitForWindow(*running));
    WriteFile(Folder("src/a.txt"), "a");
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));

    for (const bool withDisplay : {false, true}) {
        SCOPED_TRACE(withDisplay ? "window once mode" : "console");
        auto program = withDisplay ? Start({"--once"}) : StartOnConsole({"--once"});
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(30)));
        EXPECT_EQ(program->ExitStatus(), 3);
        EXPECT_TRUE(Contains(program->Stderr(), Tr(texts::AlreadyRunning))) << program->Stderr();
        EXPECT_FALSE(PathExists(Folder("out")));
    }
    // The refused starts must not have closed or taken over the first instance.
    EXPECT_TRUE(running->IsRunning());
    CloseAndWait(*running);
}

}  // namespace
