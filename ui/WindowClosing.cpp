#include "ui/WindowClosing.h"

#include "runs/ConsoleReport.h"
#include "settings/SettingsStore.h"
#include "text/SettingsTexts.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/TrayIcon.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/tglbtn.h>

#include <cstdio>

WindowClosing::WindowClosing(MainFrame& frame, SettingsStore& store) : m_frame(frame), m_store(store)
{
    frame.Bind(wxEVT_CLOSE_WINDOW, &WindowClosing::OnClose, this);
}

void WindowClosing::OnClose(wxCloseEvent& event)
{
    CloseEvent close;
    close.running = m_frame.IsRunning();
    close.runPressed = m_frame.IsRunPressed();
    close.fromWindow = event.CanVeto();  // a close signal (session end, kill) cannot be vetoed
    close.unattended = m_unattended;
    CarryOut(m_close.Feed(close));
}

void WindowClosing::RunEnded()
{
    CloseEvent ended;
    ended.kind = CloseEvent::Kind::RunEnded;
    ended.running = m_frame.IsRunning();
    ended.unattended = m_unattended;
    CarryOut(m_close.Feed(ended));
}

void WindowClosing::CarryOut(CloseAction action)
{
    switch (action) {
    case CloseAction::None:
        break;
    case CloseAction::CancelRun:
        m_frame.togglebuttonBackupNow->SetValue(false);
        m_frame.Runs().CancelForClose();
        break;
    case CloseAction::StartExitRun:
        // The window may be in the tray or minimised: it comes back so the exit run can be
        // watched. The end of the run finishes the close.
        m_frame.ShowAgain();
        m_frame.Iconize(false);
        m_frame.Raise();
        if (!m_frame.RunBackup(TriggerExit)) {
            CloseEvent notStarted;
            notStarted.kind = CloseEvent::Kind::ExitRunNotStarted;
            CarryOut(m_close.Feed(notStarted));
        }
        break;
    case CloseAction::Finish:
        m_frame.togglebuttonBackupNow->SetValue(false);
        Finish();
        break;
    }
}

// The user who closed the window is told in it; a close that came from a signal or an
// unattended run has no one watching the window.
void WindowClosing::ReportUnsavedSettings()
{
    const wxString message = SettingsNotSaved(m_store.FilePath(), m_store.SaveError());
    if (m_close.FromWindow() && !m_unattended)
        wxMessageBox(message, Tr(texts::WarningCaption), wxOK | wxICON_ERROR, &m_frame);
    else
        WriteLine(stderr, message);
}

void WindowClosing::Finish()
{
    m_frame.Records().SetElapsedMinutes(m_frame.Schedule().Minutes());
    if (!m_store.Flush())
        ReportUnsavedSettings();
    if (m_frame.m_trayIcon)
        m_frame.m_trayIcon->Remove();
    if (m_beforeDestroy)
        m_beforeDestroy();
    m_frame.Destroy();
    if (wxTheApp->IsMainLoopRunning())
        wxTheApp->ExitMainLoop();
}
