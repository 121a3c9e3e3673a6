#include "app/BackupApp.h"

#include "app/CloseSignals.h"
#include "cli/OnceStart.h"
#include "app/RestoreSelection.h"
#include "app/SecondStart.h"
#include "app/ShowChannel.h"
#include "app/ShowOnScreen.h"
#include "app/DesktopNotices.h"
#include "app/JournalViewer.h"
#include "app/DesktopTrayIcon.h"
#include "app/ImmediateEnd.h"
#include "app/SessionBus.h"
#include "app/TrayCommands.h"
#include "app/WindowActivation.h"
#include "runs/ConsoleReport.h"
#include "cli/InstanceCheck.h"
#include "cli/OnceStatus.h"
#include "runs/RunJournal.h"
#include "platform/Priority.h"
#include "runs/JobBuilder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "text/Language.h"
#include "text/ProgramName.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"
#include "ui/SessionLog.h"

#include <gio/gio.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>

BackupApp::BackupApp(OnceStart* onceStart, std::string activationToken)
    : m_onceStart(onceStart), m_activationToken(std::move(activationToken))
{
}
BackupApp::~BackupApp() = default;

bool BackupApp::OnInit()
{
    SetIdlePriority();
    SetVendorName(program::Vendor);
    SetAppName(program::Name);
    // The settings store is passed to whoever needs it: the framework makes no store of its own
    // (a ~/.Brisvane file) for code that would ask for a global one.
    wxConfigBase::DontCreateOnDemand();
    const wxString login = wxGetUserId();

    if (m_onceStart) {
        m_lock = std::move(m_onceStart->lock);  // taken before the window was loaded
    } else {
        m_lock = TakeInstanceLock(instance_roles::Window);
        if (m_lock->GetState() == InstanceLock::State::HeldByAnother) {
            SetUiLanguage(DetectUiLanguage());
            TellWhatRuns(m_lock->HolderRole(), login, m_activationToken);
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

    SettingsStore& settings = OpenSettings();
    GDBusConnection* bus = SessionBusOrNull();
    const auto showJournal = [] { ShowRunJournal(JournalPathOfThisUser(), &OpenWithDefaultViewer); };
    m_trayIcon = new DesktopTrayIcon(bus, showJournal);
    MainFrame* frame = new MainFrame(settings, program::WindowTitle(), wxDefaultPosition, wxSize(450, 350), wxDEFAULT_FRAME_STYLE);
    m_frame = frame;
    frame->SetTrayIcon(m_trayIcon);
    m_trayIcon->SetCommandHandler(TrayCommandsFor(frame));
    m_notices = std::make_unique<DesktopNotices>(bus, showJournal);
    if (bus)
        g_object_unref(bus);
    frame->SetNoticeSender([notices = m_notices.get()](const wxString& title, const wxString& body) {
        notices->SendWarning(title, body);
    });
    // Reports not shown yet (the exit run's) would otherwise come up after the window is gone.
    frame->Closing().SetBeforeDestroy([] {
        if (auto* log = dynamic_cast<SessionLog*>(wxLog::GetActiveTarget()))
            log->WriteOutstandingToStderr();
    });
    frame->StatusBar()->PlaceGauge();

    // A window shows what reading the file mended in one message box; once mode said it on
    // stderr already.
    if (!onceMode)
        ReportSettingsProblems(settings);
    frame->Schedule().SetMinutes(frame->Records().ElapsedMinutes());

    RestoreSelection(*frame);
    if (onceMode) {
        // Once mode reports the run as the console does: every failure on stderr, a summary
        // line per task on stdout.
        frame->Closing().SetUnattended(true);
        frame->Runs().ReportOnConsole(true);
        frame->AdoptRun(std::move(m_onceStart->session), std::move(m_onceStart->plan));
    }

    m_showChannel = std::make_unique<ShowChannel>(login, [this](const std::string& token) {
        if (!m_frame)
            return;
        UseActivationToken(*m_frame, token);
        m_frame->ShowAgain();
    });
    frame->Show(true);

    if (!onceMode) {
        frame->RunBackup(TriggerStart);
        return true;
    }
    const int status = RunOnce(*frame);
    m_trayIcon->Remove();
    frame->SetTrayIcon(nullptr);
    m_showChannel.reset();
    ReleaseOwnedObjects();
    // The run's notification leaves before the process: sent, never waited for.
    m_notices->Flush(std::chrono::seconds(1));
    EndImmediately(status);
}

SettingsStore& BackupApp::OpenSettings()
{
    if (m_onceStart)
        return *m_onceStart->settings;
    m_settings.reset(OpenSettingsFile());
    return *m_settings;
}

int BackupApp::RunOnce(MainFrame& frame)
{
    // The bound is only reached on a loaded machine, where a program at idle priority can wait
    // seconds for its turn; the window is normally mapped within tens of milliseconds.
    ShowOnScreen(frame, 5000);
    if (m_onceStart->endsWith) {
        WriteLine(stderr, m_onceStart->nothingToRun);
        return *m_onceStart->endsWith;
    }
    frame.Runs().Release();
    frame.Runs().WaitWhileRunning();
    // A close given up on a run whose thread still waits on a file operation: once mode ends
    // the process at once anyway (EndImmediately), without taking down what the thread uses.
    return OnceStatusOf(frame.Runs().LastReport());
}

int BackupApp::OnExit()
{
    m_showChannel.reset();
    m_settings.reset();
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
