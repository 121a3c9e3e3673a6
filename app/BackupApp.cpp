#include "app/BackupApp.h"

#include "app/CloseSignals.h"
#include "cli/WindowOnceStart.h"
#include "runs/OnceRunStart.h"
#include "app/RestoreSelection.h"
#include "app/SecondStart.h"
#include "app/ShowChannel.h"
#include "app/ShowOnScreen.h"
#include "app/DesktopNotices.h"
#include "app/DesktopTrayIcon.h"
#include "app/ImmediateEnd.h"
#include "app/TrayCommands.h"
#include "cli/ConsoleObserver.h"
#include "cli/InstanceCheck.h"
#include "cli/OnceStatus.h"
#include "platform/Priority.h"
#include "runs/JobBuilder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "text/Language.h"
#include "text/ProgramName.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"
#include "ui/SessionLog.h"

#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/utils.h>

BackupApp::BackupApp(WindowOnceStart* onceStart) : m_onceStart(onceStart) {}
BackupApp::~BackupApp() = default;

bool BackupApp::OnInit()
{
    SetIdlePriority();
    SetVendorName(program::Vendor);
    SetAppName(program::Name);
    const wxString login = wxGetUserId();

    if (m_onceStart) {
        m_lock = std::move(m_onceStart->lock);  // taken before the window was loaded
    } else {
        m_lock = TakeInstanceLock(instance_roles::Window);
        if (m_lock->GetState() == InstanceLock::State::HeldByAnother) {
            SetUiLanguage(DetectUiLanguage());
            TellWhatRuns(m_lock->HolderRole(), login);
            ReleaseOwnedObjects();
            return false;  // no window, no tray icon, no settings file
        }
    }

    const bool onceMode = m_onceStart != nullptr;
    // Once mode runs unattended and ends at once: the framework's reports go to stderr, where
    // a message box would stop the run until someone answers it.
    if (onceMode)
        delete wxLog::SetActiveTarget(new wxLogStderr);
    else
        delete wxLog::SetActiveTarget(new SessionLog);
    SetUiLanguage(DetectUiLanguage());

    // A signal must cancel a run, not kill the process in the middle of a copy. The close it
    // asks for is made from the event loop, once the window exists.
    InstallCloseSignals();
    // Once mode read the settings and started its run before the window was loaded: the
    // window's close handling takes over from the signals that would have cancelled it.
    if (onceMode && m_onceStart->signals) {
        m_onceStart->signals->HandOver();
        m_onceStart->signals.reset();
    }
    // What the run reported so far goes to the application's queue, behind the window.
    if (onceMode && m_onceStart->posts)
        m_onceStart->posts->Open();
    const bool hadSettingsFile = onceMode ? m_onceStart->hadSettingsFile : wxFileExists(keys::FileName);
    SettingsStore* settings = onceMode ? m_onceStart->settings : nullptr;
    StartedRun earlyRun = onceMode ? std::move(m_onceStart->run) : StartedRun();

    m_trayIcon = new DesktopTrayIcon;
    MainFrame* frame = new MainFrame(program::WindowTitle(), wxDefaultPosition, wxSize(450, 350), wxDEFAULT_FRAME_STYLE);
    m_frame = frame;
    frame->SetTrayIcon(m_trayIcon);
    m_trayIcon->SetCommandHandler(TrayCommandsFor(frame));
    m_notices = std::make_unique<DesktopNotices>();
    frame->SetNoticeSender([notices = m_notices.get()](const wxString& title, const wxString& body) {
        notices->SendWarning(title, body);
    });
    // Reports not shown yet (the exit run's) would otherwise come up after the window is gone.
    frame->SetBeforeDestroy([] {
        if (auto* log = dynamic_cast<SessionLog*>(wxLog::GetActiveTarget()))
            log->WriteOutstandingToStderr();
    });
    frame->StatusBar()->PlaceGauge();

    if (!settings)
        settings = OpenSettings();
    frame->Schedule().SetMinutes(ReadNumber(keys::Elapsed, defaults::Elapsed));

    RestoreSelection(*frame);
    const bool runStarted = earlyRun.worker != nullptr;
    if (runStarted) {
        frame->SetUnattended(true);
        frame->AdoptRun(std::move(earlyRun.worker), std::move(earlyRun.plan));
    }

    m_showChannel = std::make_unique<ShowChannel>(login, [this] {
        if (m_frame)
            m_frame->ShowAgain();
    });
    frame->Show(true);

    if (!onceMode) {
        frame->RunBackup(TriggerStart);
        return true;
    }
    const int status = RunOnce(*frame, hadSettingsFile, runStarted);
    m_trayIcon->Remove();
    // Once mode leaves Brisvane.ini as it found it.
    settings->DisableAutoSave();
    frame->SetTrayIcon(nullptr);
    m_showChannel.reset();
    ReleaseOwnedObjects();
    // The run's notification leaves before the process: sent, never waited for.
    m_notices->Flush(std::chrono::seconds(1));
    EndImmediately(status);
}

SettingsStore* BackupApp::OpenSettings()
{
    SettingsStore* settings = OpenSettingsFile();
    wxConfigBase::Set(settings);
    // Once mode reports on stderr; a window shows the report in one message box.
    ReportSettingsProblems(*settings);
    return settings;
}

int BackupApp::RunOnce(MainFrame& frame, bool hadSettingsFile, bool runStarted)
{
    ShowOnScreen(frame, 2000);
    if (runStarted) {
        frame.ReleaseRunEvents();
        frame.WaitWhileRunning();
        return OnceStatusOf(frame.LastReport());
    }
    const wxString workingFolder = wxGetCwd();
    if (!hadSettingsFile) {
        WriteLine(stderr, NoSettingsFileMessage(workingFolder));
        return OnceNothingToRun;
    }
    RunRequest request;
    request.trigger = TriggerOnce;
    if (!PlanRun(frame.Records(), frame.SourceCount(), request).HasTasks()) {
        WriteLine(stderr, NoOnceTasksMessage(workingFolder));
        return OnceNothingToRun;
    }
    frame.SetUnattended(true);
    frame.RunBackup(TriggerOnce);
    frame.WaitWhileRunning();
    return OnceStatusOf(frame.LastReport());
}

int BackupApp::OnExit()
{
    m_showChannel.reset();
    delete wxConfigBase::Set(nullptr);
    // The window is gone: what is left to report (a failed write of the file) goes to stderr.
    if (auto* log = dynamic_cast<SessionLog*>(wxLog::GetActiveTarget()))
        log->WriteOutstandingToStderr();
    if (m_notices)
        m_notices->Flush(std::chrono::seconds(1));  // the exit run's notification
    ReleaseOwnedObjects();
    return 0;
}

void BackupApp::ReleaseOwnedObjects()
{
    m_lock.reset();
    delete m_trayIcon;
    m_trayIcon = nullptr;
}
