#include "ui/RunController.h"

#include "runs/ConsoleReport.h"
#include "runs/ProgressModel.h"
#include "ui/EngineErrorLog.h"

#include <wx/evtloop.h>
#include <wx/utils.h>

namespace {

// The window shows the progress of a run this often.
constexpr int ProgressIntervalMs = 50;

}  // namespace

RunController::RunController(RunView& view)
    : m_view(view),
      m_session(std::make_unique<RunSession>()),
      m_progressTimer([this] { Follow(); }),
      m_closeGrace([this] { GiveUpIfStillRunning(); })
{
}

RunController::~RunController()
{
    SetBusy(false);
}

bool RunController::Start(engine::RunJob job, RunTrigger trigger)
{
    if (!CanStart() || !m_session->Start(std::move(job), Events(), trigger))
        return false;
    m_following = true;
    BeginFollowing();
    return true;
}

void RunController::Adopt(std::unique_ptr<RunSession> session)
{
    if (IsRunning() || !session)
        return;
    m_session = std::move(session);
    m_session->SetEvents(Events());
    m_following = false;
    BeginFollowing();
}

void RunController::Release()
{
    // The next tick shows it: the window manager has a moment to take the window that was
    // just mapped before the run's first step reaches the tray.
    m_following = true;
}

RunSession::Events RunController::Events()
{
    RunSession::Events events;
    events.error = [this](const engine::EngineError& error) {
        if (m_console)
            m_console->ShowError(error);
        else
            ReportEngineError(error);
    };
    events.lastProgress = [this](const engine::Progress& progress) { ShowReport(progress); };
    events.taskFinished = [this](const engine::TaskResult& result) { TaskFinished(result); };
    events.runFinished = [this](const engine::RunReport& report) { RunFinished(report); };
    events.journalProblem = ReportJournalProblem;
    return events;
}

void RunController::BeginFollowing()
{
    m_progress = std::make_unique<ProgressModel>(m_session->Job());
    m_console = m_onConsole ? std::make_unique<ConsoleReport>(m_session->Job(), stdout, stderr, 0) : nullptr;
    m_shownProgress.clear();
    m_shownGaugeRange = m_shownGaugeValue = -1;
    m_progressTimer.Start(ProgressIntervalMs, wxTIMER_CONTINUOUS);
}

void RunController::Follow()
{
    if (!IsRunning())
        return;
    // A release of the toggle cancels, also one made without a click event.
    if (!m_view.IsRunPressed())
        m_session->Cancel();
    // The window is not on the screen yet and shows nothing of the run.
    if (!m_following)
        return;
    engine::Progress progress;
    if (m_session->TakeProgress(progress))
        ShowReport(progress);
    m_session->Deliver();
}

void RunController::CancelForClose()
{
    m_session->Cancel();
    if (IsRunning() && !m_closeGrace.IsRunning())
        m_closeGrace.StartOnce(int(std::chrono::milliseconds(CloseGrace).count()));
}

void RunController::GiveUpIfStillRunning()
{
    // What the window has not taken yet is delivered first: a run that ended is no stuck one.
    m_following = true;
    m_session->Abandon();
}

void RunController::ShowReport(const engine::Progress& progress)
{
    if (!m_progress)
        return;
    bool shown = false;
    if (m_progress->Apply(progress) && m_progress->Text() != m_shownProgress) {
        m_shownProgress = m_progress->Text();
        m_view.ShowProgress(m_shownProgress);
        shown = true;
    }
    // The gauge is set only when it moves: each setting costs a redraw.
    if (m_progress->GaugeRange() != m_shownGaugeRange || m_progress->GaugeValue() != m_shownGaugeValue) {
        m_shownGaugeRange = m_progress->GaugeRange();
        m_shownGaugeValue = m_progress->GaugeValue();
        m_view.ShowGauge(m_shownGaugeRange, m_shownGaugeValue);
        shown = true;
    }
    SetBusy(m_progress->Busy());
    if (shown && m_progressShownHook)
        m_progressShownHook();
}

void RunController::TaskFinished(const engine::TaskResult& result)
{
    if (m_progress)
        m_progress->TaskFinished();
    SetBusy(false);
    m_shownProgress.clear();
    if (m_console)
        m_console->ShowTaskEnd(result);
    m_view.OnTaskFinished(result);
}

void RunController::RunFinished(const engine::RunReport& report)
{
    m_lastReport = report;
    m_progressTimer.Stop();
    m_closeGrace.Stop();
    SetBusy(false);
    if (m_console)
        m_console->ShowRunEnd(report);
    m_view.OnRunFinished(report);
    if (m_runEndLoop)
        m_runEndLoop->Exit();
}

void RunController::WaitWhileRunning()
{
    if (!IsRunning())
        return;
    wxGUIEventLoop loop;
    m_runEndLoop = &loop;
    loop.Run();
    m_runEndLoop = nullptr;
}

void RunController::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    else
        wxEndBusyCursor();
}
