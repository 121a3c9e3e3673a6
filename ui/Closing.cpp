// The orderly end of a session: the exit run once, then the minute counter and the settings
// are saved and the window destroyed. A close during a run cancels it and is finished once
// the run has ended.
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "text/SettingsTexts.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/SessionLog.h"
#include "ui/TrayIcon.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/msgdlg.h>
#include <wx/tglbtn.h>

#include <cstdio>

void MainFrame::OnClose(wxCloseEvent& event)
{
    // The window's own close can be vetoed; a close signal (session end, kill) cannot.
    if (!m_closing && !m_closePending)
        m_closeFromWindow = event.CanVeto();
    if (IsRunning()) {
        // A close that finds the toggle already released (a cancelled run ending) still owes
        // the exit run; a second close (during the exit run) cancels it.
        if (!m_closing && !m_closePending) {
            m_closeWithExitRun = !IsRunPressed() && !m_exitRunDone;
            m_closePending = true;
        }
        togglebuttonBackupNow->SetValue(false);
        m_run.CancelForClose();
        return;
    }
    if (m_closing)
        return;  // the close in progress finishes the job
    m_closing = true;
    if (IsRunPressed() || m_exitRunDone) {
        togglebuttonBackupNow->SetValue(false);
        FinishClose();
    } else {
        MakeExitRun();
    }
}

// The window may be in the tray or minimised: it comes back so the exit run can be watched.
// The end of the run finishes the close.
void MainFrame::MakeExitRun()
{
    ShowAgain();
    Iconize(false);
    Raise();
    m_exitRunDone = true;
    if (RunBackup(TriggerExit)) {
        m_closePending = true;
        m_closeWithExitRun = false;
    } else {
        FinishClose();
    }
}

void MainFrame::FinishPendingClose()
{
    if (!m_closePending || IsRunning() || m_unattended)
        return;
    m_closePending = false;
    m_closing = true;
    if (m_closeWithExitRun && !m_exitRunDone) {
        m_closeWithExitRun = false;
        MakeExitRun();
        return;
    }
    m_exitRunDone = true;
    FinishClose();
}

// The user who closed the window is told in it; a close that came from a signal or an
// unattended run has no one watching the window.
void MainFrame::ReportUnsavedSettings()
{
    const auto* store = dynamic_cast<const SettingsStore*>(wxConfigBase::Get());
    const wxString message = store ? SettingsNotSaved(store->FilePath(), store->SaveError())
                                   : SettingsNotSaved(keys::FileName, wxString());
    if (m_closeFromWindow && !m_unattended)
        wxMessageBox(message, Tr(texts::WarningCaption), wxOK | wxICON_ERROR, this);
    else
        std::fprintf(stderr, "%s\n", message.utf8_str().data());
}

void MainFrame::FinishClose()
{
    WriteNumber(keys::Elapsed, m_minutes.Value());
    if (!wxConfigBase::Get()->Flush())
        ReportUnsavedSettings();
    if (m_trayIcon)
        m_trayIcon->Remove();
    if (m_beforeDestroy)
        m_beforeDestroy();
    m_closePending = false;
    Destroy();
    if (wxTheApp->IsMainLoopRunning())
        wxTheApp->ExitMainLoop();
}
