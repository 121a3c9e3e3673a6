// Once mode starts its run before the window exists. The window takes the run over, shows
// nothing of it until it is released, and then shows all of it: errors, task endings, the full
// gauge and the run's end, even when the run ended before the window was made.
#include "RunFixture.h"

#include "FileTree.h"
#include "MainFramePeer.h"
#include "runs/JobBuilder.h"
#include "runs/RunSession.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/textctrl.h>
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

// Sees the run's reports on its thread: counts task endings, and holds the worker in its
// first error until released (at the latest when it goes).
class WorkerTap : public engine::RunObserver {
public:
    ~WorkerTap() override { Release(); }
    void OnError(const engine::EngineError&) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (holdAtFirstError)
            m_letGo.wait(lock, [this] { return m_released; });
    }
    void OnTaskFinished(const engine::TaskResult&) override { ++tasksEnded; }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_letGo.notify_all();
    }

    bool holdAtFirstError = false;
    std::atomic<int> tasksEnded{0};

private:
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    bool m_released = false;
};

class StartedRunTest : public RunFixture {
protected:
    // Starts the tasks due in once mode, as once mode does before the window exists.
    std::unique_ptr<RunSession> StartDueTasks()
    {
        plan = PlanOnceRun(settings->Store());
        auto session = std::make_unique<RunSession>();
        session->SetTap(&tap);
        session->Start(plan.job, RunSession::Events());
        return session;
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

    WorkerTap tap;
    PlannedRun plan;
};

TEST_F(StartedRunTest, ARunThatEndedBeforeTheWindowExistedIsShownWhole)
{
    WriteMissingAndRealSource();
    ErrorLog log;

    std::unique_ptr<RunSession> session = StartDueTasks();
    // The missing source's ending and the copy's ending.
    ASSERT_TRUE(WaitUntil([this] { return tap.tasksEnded == 2; })) << "tasks ended: " << tap.tasksEnded;
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out1")));

    OpenWindow();
    const size_t trayUpdatesBefore = tray->updates.size();
    frame->AdoptRun(std::move(session), plan);
    EXPECT_TRUE(frame->IsRunning());
    EXPECT_TRUE(Controls(frame).togglebuttonBackupNow->GetValue());
    const wxWindow* optionControls[] = {Controls(frame).checkboxClear, Controls(frame).checkboxVersions,
                                        Controls(frame).textctrlVersions};
    for (const wxWindow* control : optionControls)
        EXPECT_FALSE(control->IsEnabled()) << control->GetName();
    // Not released: a tick of the progress timer shows nothing, and nothing has reached the log.
    frame->Runs().Follow();
    EXPECT_EQ(0, frame->StatusBar()->progressGauge->GetValue());
    EXPECT_EQ(trayUpdatesBefore, tray->updates.size());
    EXPECT_TRUE(log.errors.empty());

    frame->Runs().Release();
    WaitForRunEnd();

    EXPECT_FALSE(Controls(frame).togglebuttonBackupNow->GetValue());
    for (const wxWindow* control : optionControls)
        EXPECT_TRUE(control->IsEnabled()) << control->GetName();
    const wxGauge* gauge = frame->StatusBar()->progressGauge;
    EXPECT_EQ(39, gauge->GetRange());
    EXPECT_EQ(gauge->GetRange(), gauge->GetValue());
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_NE(wxString::npos, log.errors[0].find(Folder("gone"))) << log.errors[0];
    EXPECT_EQ(2u, frame->Runs().LastReport().tasks.size());
    EXPECT_TRUE(RanOverNothing("s0", "b0", Folder("gone"))) << "the task's ending was not stored";
    EXPECT_NE(wxString("<none>"), StoredStatus("s1", "b0"));
    ASSERT_GT(tray->updates.size(), trayUpdatesBefore);
    EXPECT_EQ(TrayPicture::Idle, tray->updates.back().picture);
}

TEST_F(StartedRunTest, ACloseBeforeTheEventsAreReleasedCancelsTheRun)
{
    WriteMissingAndRealSource();
    ErrorLog log;
    // The worker waits in its first report of an error (the missing source's) until the window
    // has taken the run over and been closed.
    tap.holdAtFirstError = true;
    std::unique_ptr<RunSession> session = StartDueTasks();
    OpenWindow();
    frame->Closing().SetUnattended(true);
    frame->AdoptRun(std::move(session), plan);

    frame->Close();
    tap.Release();
    frame->Runs().Release();
    WaitForRunEnd();

    EXPECT_TRUE(frame->Runs().LastReport().cancelled);
    EXPECT_TRUE(FilesBelow(Folder("out1")).empty());
    EXPECT_EQ(1u, log.errors.size()) << "the error made before the close still reached the log";
    EXPECT_FALSE(WindowGone()) << "a close in once mode only cancels the run";
}

}  // namespace
