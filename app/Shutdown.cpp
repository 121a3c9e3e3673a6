// The schedule's minute tick and the orderly end of a session.
#include "app/Globals.h"
#include "app/SessionLog.h"
#include "app/TrayIcon.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/tglbtn.h>

void MainStatusBar::OnTimer(wxTimerEvent&)
{
    // A tick during a run is not counted (a tick can reach here from a run's event dispatch).
    if (!g_mainFrame || g_mainFrame->IsRunPressed() || g_mainFrame->IsRunning())
        return;
    ++g_elapsedMinutes;
    g_mainFrame->RunBackup(TriggerTimer);
}

void MainFrame::OnClose(wxCloseEvent&)
{
    if (IsRunning()) {
        // The run is still on the stack: cancel it and finish the close once it has unwound,
        // so no run ever works on a destroyed window. A close that finds the toggle already
        // released (a cancelled run unwinding) still owes the exit run.
        if (!m_closing && !m_closePending) {
            m_closeWithExitRun = !IsRunPressed() && !g_exitRunDone;
            m_closePending = true;
        }
        togglebuttonBackupNow->SetValue(false);
        return;
    }
    if (m_closing)
        return;  // the close in progress finishes the job
    m_closing = true;
    if (IsRunPressed() || g_exitRunDone) {
        togglebuttonBackupNow->SetValue(false);
        wxTheApp->Yield(false);
    } else {
        MakeExitRun();
    }
    FinishClose();
}

// The window may be in the tray or minimised: it comes back so the exit run can be watched.
void MainFrame::MakeExitRun()
{
    ShowAgain();
    Iconize(false);
    Raise();
    RunBackup(TriggerExit);
    g_exitRunDone = true;
}

void MainFrame::FinishPendingClose()
{
    if (!m_closePending || IsRunning())
        return;
    m_closePending = false;
    const bool withExitRun = m_closeWithExitRun;
    m_closing = true;
    if (withExitRun && !g_exitRunDone)
        MakeExitRun();
    g_exitRunDone = true;
    FinishClose();
}

void MainFrame::FinishClose()
{
    WriteNumber(keys::Elapsed, g_elapsedMinutes);
    wxConfigBase::Get()->Flush();
    if (m_trayIcon)
        m_trayIcon->Remove();
    // Reports not shown yet (the exit run's) would otherwise come up after the window is gone.
    if (auto* log = dynamic_cast<SessionLog*>(wxLog::GetActiveTarget()))
        log->WriteOutstandingToStderr();
    m_closePending = false;
    Destroy();
    if (wxTheApp->IsMainLoopRunning())
        wxTheApp->ExitMainLoop();
}
