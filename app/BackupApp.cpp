#include "app/BackupApp.h"

#include "app/Globals.h"
#include "app/RestoreSelection.h"
#include "app/SessionLog.h"
#include "app/ShowOnScreen.h"
#include "app/DesktopTrayIcon.h"
#include "platform/CloseSignals.h"
#include "platform/Priority.h"
#include "platform/ShowChannel.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "ui/Language.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"
#include "ui/Texts.h"

#include <wx/cmdline.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

BackupApp::BackupApp() = default;
BackupApp::~BackupApp() = default;

bool BackupApp::OnInit()
{
    SetIdlePriority();
    SetVendorName(g_vendorName);
    SetAppName(g_appName);
    const wxString login = wxGetUserId();
    const wxString instanceName = wxString::Format(wxString(g_appName) + "-%s", login);
    g_windowTitle = wxString(g_appName) + " " + g_version;

    m_checker = new wxSingleInstanceChecker;
    if (m_checker->Create(instanceName, wxEmptyString) && m_checker->IsAnotherRunning()) {
        ShowChannel::SendShow(login);
        ReleaseOwnedObjects();
        return false;  // no window, no tray icon, no settings file
    }

    m_trayIcon = new DesktopTrayIcon;
    m_parser = new wxCmdLineParser(argc, argv);
    m_parser->AddSwitch("o", "once", texts::OnceSwitchDescription, 0);
    m_parser->Parse(false);  // a wrong argument: the parser says so and the start goes on
    const bool onceMode = m_parser->Found("o");
    // Once mode runs unattended and ends at once: the framework's reports go to stderr, where
    // a message box would stop the run until someone answers it.
    if (onceMode)
        delete wxLog::SetActiveTarget(new wxLogStderr);
    else
        delete wxLog::SetActiveTarget(new SessionLog);
    uiLanguage = DetectUiLanguage();

    g_mainFrame = new MainFrame(g_windowTitle, wxDefaultPosition, wxSize(450, 350), wxDEFAULT_FRAME_STYLE);
    g_mainFrame->SetTrayIcon(m_trayIcon);
    g_mainFrame->StatusBar()->PlaceGauge();

    wxFileConfig* settings = OpenSettingsFile();
    wxConfigBase::Set(settings);
    g_elapsedMinutes = ReadNumber(keys::Elapsed, defaults::Elapsed);

    RestoreSelection(*g_mainFrame);

    m_showChannel = std::make_unique<ShowChannel>(login, [] {
        if (g_mainFrame)
            g_mainFrame->ShowAgain();
    });
    InstallCloseSignals();
    g_mainFrame->Show(true);

    if (!onceMode) {
        g_mainFrame->RunBackup(TriggerStart);
        return true;
    }
    ShowOnScreen(*g_mainFrame, 2000);
    g_mainFrame->RunBackup(TriggerOnce);
    m_trayIcon->Remove();
    // Once mode leaves Brisvane.ini as it found it.
    settings->DisableAutoSave();
    g_mainFrame->SetTrayIcon(nullptr);
    ReleaseOwnedObjects();
    return false;
}

int BackupApp::OnExit()
{
    m_showChannel.reset();
    delete wxConfigBase::Set(nullptr);
    // The window is gone: what is left to report (a failed write of the file) goes to stderr.
    if (auto* log = dynamic_cast<SessionLog*>(wxLog::GetActiveTarget()))
        log->WriteOutstandingToStderr();
    ReleaseOwnedObjects();
    return 0;
}

void BackupApp::ReleaseOwnedObjects()
{
    delete m_checker;
    m_checker = nullptr;
    delete m_parser;
    m_parser = nullptr;
    delete m_trayIcon;
    m_trayIcon = nullptr;
}
