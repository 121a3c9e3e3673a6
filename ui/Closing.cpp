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
    CloseEvent close;
    close.running = IsRunning();
    close.runPressed = IsRunPressed();
    close.fromWindow = event.CanVeto();  // a close signal (session end, kill) cannot be vetoed
    close.unattended = m_unattended;
    CarryOutClose(m_close.Feed(close));
}

void MainFrame::FinishPendingClose()
{
    CloseEvent ended;
    ended.kind = CloseEvent::Kind::RunEnded;
    ended.running = IsRunning();
    ended.unattended = m_unattended;
    CarryOutClose(m_close.Feed(ended));
}

void MainFrame::CarryOutClose(CloseAction action)
{
    switch (action) {
    case CloseAction::None:
        break;
    case CloseAction::CancelRun:
        togglebuttonBackupNow->SetValue(false);
        m_run.CancelForClose();
        break;
    case CloseAction::StartExitRun:
        // The window may be in the tray or minimised: it comes back so the exit run can be
        // watched. The end of the run finishes the close.
        ShowAgain();
        Iconize(false);
        Raise();
        if (!RunBackup(TriggerExit)) {
            CloseEvent notStarted;
            notStarted.kind = CloseEvent::Kind::ExitRunNotStarted;
            CarryOutClose(m_close.Feed(notStarted));
        }
        break;
    case CloseAction::Finish:
        togglebuttonBackupNow->SetValue(false);
        FinishClose();
        break;
    }
}

// The user who closed the window is told in it; a close that came from a signal or an
// unattended run has no one watching the window.
void MainFrame::ReportUnsavedSettings()
{
    const auto* store = dynamic_cast<const SettingsStore*>(wxConfigBase::Get());
    const wxString message = store ? SettingsNotSaved(store->FilePath(), store->SaveError())
                                   : SettingsNotSaved(keys::FileName, wxString());
    if (m_close.FromWindow() && !m_unattended)
        wxMessageBox(message, Tr(texts::WarningCaption), wxOK | wxICON_ERROR, this);
    else
        std::fprintf(stderr, "%s\n", message.utf8_str().data());
}

void MainFrame::FinishClose()
{
    WriteNumber(keys::Elapsed, m_schedule.Minutes());
    if (!wxConfigBase::Get()->Flush())
        ReportUnsavedSettings();
    if (m_trayIcon)
        m_trayIcon->Remove();
    if (m_beforeDestroy)
        m_beforeDestroy();
    Destroy();
    if (wxTheApp->IsMainLoopRunning())
        wxTheApp->ExitMainLoop();
}
