// The window's side of a run: the session that runs it on a worker thread, a 50 ms timer that
// hands over what the worker reported and shows the latest progress (at most 20 updates a
// second however fast the engine reports), and the busy cursor while a folder is listed. The
// window tells it how to show things (RunView); what a run's end means for the window stays
// there.
#pragma once

#include "engine/Engine.h"
#include "runs/RunSession.h"
#include "runs/RunTrigger.h"

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class ConsoleReport;
class ProgressModel;
class wxGUIEventLoop;

class RunView {
public:
    virtual void ShowProgress(const wxString& text) = 0;
    virtual void ShowGauge(int range, int value) = 0;
    // The Backup Now toggle is pressed: its release cancels the run.
    virtual bool IsRunPressed() const = 0;
    virtual void OnTaskFinished(const engine::TaskResult& result) = 0;
    virtual void OnRunFinished(const engine::RunReport& report) = 0;

protected:
    ~RunView() = default;
};

class RunController {
public:
    explicit RunController(RunView& view);
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // False when a run is in progress or one was given up on (no other may start then).
    bool CanStart() const { return !IsRunning() && !m_session->Abandoned(); }
    bool Start(engine::RunJob job, RunTrigger trigger);
    // Takes over a run started before the window was made (once mode). The window shows it
    // from Release() on, once it is on the screen; until then a close already cancels it.
    void Adopt(std::unique_ptr<RunSession> session);
    void Release();
    // A run has started and its end has not been handled yet.
    bool IsRunning() const { return m_session->InProgress(); }
    void Cancel() { m_session->Cancel(); }
    // A close request: the run is cancelled, and given up on when it has not ended within a
    // few seconds (a share that does not answer); its end then comes as a cancelled run's.
    void CancelForClose();
    // Hands over what the worker reported and shows the latest progress (the timer does this);
    // a released toggle cancels.
    void Follow();
    // Handles events until the run in progress has ended (once mode).
    void WaitWhileRunning();
    // What the last run that ended did (once mode's exit status).
    const engine::RunReport& LastReport() const { return m_lastReport; }
    // The job of the run in progress (or of the last one).
    const engine::RunJob& Job() const { return m_session->Job(); }
    // Once mode: every failure on stderr and a summary line per task on stdout, as on the
    // console, in place of the window's log.
    void ReportOnConsole(bool console) { m_onConsole = console; }

    // For tests: sees every report of the runs on the worker thread.
    void SetReportTap(engine::RunObserver* tap) { m_session->SetTap(tap); }
    // For tests: called each time the window shows a run's progress anew (text or gauge).
    void SetProgressShownHook(std::function<void()> hook) { m_progressShownHook = std::move(hook); }

private:
    class Timer : public wxTimer {
    public:
        explicit Timer(std::function<void()> notify) : m_notify(std::move(notify)) {}
        void Notify() override { m_notify(); }

    private:
        std::function<void()> m_notify;
    };

    RunSession::Events Events();
    void BeginFollowing();
    void ShowReport(const engine::Progress& progress);
    void TaskFinished(const engine::TaskResult& result);
    void RunFinished(const engine::RunReport& report);
    void GiveUpIfStillRunning();
    void SetBusy(bool busy);

    RunView& m_view;
    std::unique_ptr<RunSession> m_session;
    bool m_following = true;                    // false while an adopted run waits for the window
    std::unique_ptr<ProgressModel> m_progress;  // what the window shows of the run
    std::unique_ptr<ConsoleReport> m_console;   // once mode's report of the run
    bool m_onConsole = false;
    wxString m_shownProgress;
    int m_shownGaugeRange = -1;
    int m_shownGaugeValue = -1;
    std::function<void()> m_progressShownHook;
    bool m_busy = false;  // the busy cursor is on
    Timer m_progressTimer;
    Timer m_closeGrace;  // from a close's cancel to giving up on the run
    wxGUIEventLoop* m_runEndLoop = nullptr;  // WaitWhileRunning's loop
    engine::RunReport m_lastReport;
};
