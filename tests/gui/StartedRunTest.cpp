// Once mode starts its run before the window exists. The window takes the run over with its
// events held, shows nothing of it until it is released, and then shows all of it: errors,
// task endings, the full gauge and the run's end, even when the run ended before the window
// was made.
#include "RunFixture.h"

#include "FileTree.h"
#include "MainFramePeer.h"
#include "runs/OnceRunStart.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/tglbtn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Keeps the errors the framework's log is given while it is the active target.
class ErrorLog : public wxLog {
public:
    ErrorLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* m_previous;
};

// Holds the worker thread that waits in it until released (at the latest when it goes).
class FirstPostHold {
public:
    ~FirstPostHold() { Release(); }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_letGo.wait(lock, [this] { return m_released; });
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_letGo.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    bool m_released = false;
};

class StartedRunTest : public RunFixture {
protected:
    // The worker's way to the application's queue, counting what it posts.
    RunWorker::Post CountingPost()
    {
        return [this](std::function<void()> call) {
            ++posted;
            PostToApplication(std::move(call));
        };
    }

    // Two sources due in once mode: a missing one (an error), then one of 40 files.
    void WriteMissingAndRealSource()
    {
        MakeTree(Folder("src"), 40);
        WriteSettings(IniText()
                          .Source("s0", Folder("gone"))
                          .Task("s0", "b0", Folder("out0"), {{"checkboxexit", "1"}})
                          .Source("s1", Folder("src"))
                          .Task("s1", "b0", Folder("out1"), {{"checkboxstart", "1"}})
                          .Text());
    }

    std::atomic<int> posted{0};
};

TEST_F(StartedRunTest, ARunThatEndedBeforeTheWindowExistedIsShownWhole)
{
    WriteMissingAndRealSource();
    ErrorLog log;

    StartedRun run = StartOnceRun(CountingPost());
    ASSERT_TRUE(run.worker);
    // The missing source's error and ending, the copy's ending, the run's end.
    ASSERT_TRUE(WaitUntil([this] { return posted == 4; })) << "posted: " << posted;
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out1")));

    OpenWindow();
    const size_t trayUpdatesBefore = tray->updates.size();
    frame->AdoptRun(std::move(run.worker), run.plan);
    EXPECT_TRUE(frame->IsRunning());
    EXPECT_TRUE(Controls(frame).togglebuttonBackupNow->GetValue());
    EXPECT_FALSE(Controls(frame).checkboxClear->IsEnabled());
    // Held: a tick of the progress timer shows nothing, and nothing has reached the log.
    frame->FollowRun();
    EXPECT_EQ(0, frame->StatusBar()->progressGauge->GetValue());
    EXPECT_EQ(trayUpdatesBefore, tray->updates.size());
    EXPECT_TRUE(log.errors.empty());

    frame->ReleaseRunEvents();
    WaitForRunEnd();

    EXPECT_FALSE(Controls(frame).togglebuttonBackupNow->GetValue());
    EXPECT_TRUE(Controls(frame).checkboxClear->IsEnabled());
    const wxGauge* gauge = frame->StatusBar()->progressGauge;
    EXPECT_EQ(39, gauge->GetRange());
    EXPECT_EQ(gauge->GetRange(), gauge->GetValue());
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_NE(wxString::npos, log.errors[0].find(Folder("gone"))) << log.errors[0];
    EXPECT_EQ(2u, frame->LastReport().tasks.size());
    EXPECT_TRUE(RanOverNothing("s0", "b0", Folder("gone"))) << "the task's ending was not stored";
    EXPECT_NE(wxString("<none>"), StoredStatus("s1", "b0"));
    ASSERT_GT(tray->updates.size(), trayUpdatesBefore);
    EXPECT_EQ(TrayPicture::Idle, tray->updates.back().picture);
}

TEST_F(StartedRunTest, ACloseBeforeTheEventsAreReleasedCancelsTheRun)
{
    WriteMissingAndRealSource();
    ErrorLog log;
    StartedRun run;
    // The worker waits in its first post (the missing source's error) until the window has
    // taken the run over and been closed.
    FirstPostHold hold;
    run = StartOnceRun([this, &hold](std::function<void()> call) {
        if (++posted == 1)
            hold.Wait();
        PostToApplication(std::move(call));
    });
    ASSERT_TRUE(run.worker);
    OpenWindow();
    frame->SetUnattended(true);
    frame->AdoptRun(std::move(run.worker), run.plan);

    frame->Close();
    hold.Release();
    frame->ReleaseRunEvents();
    WaitForRunEnd();

    EXPECT_TRUE(frame->LastReport().cancelled);
    EXPECT_TRUE(FilesBelow(Folder("out1")).empty());
    EXPECT_EQ(1u, log.errors.size()) << "the error made before the close still reached the log";
    EXPECT_FALSE(WindowGone()) << "a close in once mode only cancels the run";
}

}  // namespace
