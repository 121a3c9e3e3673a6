#include "cli/ConsoleOnce.h"

#include "cli/CancelOnSignals.h"
#include "cli/ConsoleObserver.h"
#include "cli/OnceStatus.h"
#include "engine/Engine.h"
#include "platform/Priority.h"
#include "runs/JobBuilder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "text/Language.h"
#include "text/ProgramName.h"
#include "text/Texts.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

// The settings store for one run: read, never written back.
class ReadOnlySettings {
public:
    ReadOnlySettings() : m_config(OpenSettingsFile())
    {
        m_config->DisableAutoSave();
        wxConfigBase::Set(m_config.get());
        // What reading a damaged file found and mended, told once; nothing is written back.
        ReportSettingsProblems(*m_config);
    }
    ~ReadOnlySettings() { wxConfigBase::Set(nullptr); }
    ReadOnlySettings(const ReadOnlySettings&) = delete;
    ReadOnlySettings& operator=(const ReadOnlySettings&) = delete;

private:
    std::unique_ptr<SettingsStore> m_config;
};

// Once a cancel is asked for, the run has this long to end. A file operation on a share or
// drive that stopped answering may never return: its thread is then left behind and the
// process ends without it.
constexpr auto CancelGrace = std::chrono::seconds(3);

// The run on a thread of its own, so that a cancel ends the process in time whatever the run's
// thread is stuck in. What the thread touches outlives it: a process that leaves it behind
// ends without unwinding.
class RunThread {
public:
    RunThread(const engine::RunJob& job, engine::RunObserver& observer, const engine::CancelToken& cancel)
        : m_thread([this, &job, &observer, &cancel] {
              engine::RunReport report = engine::Run(job, observer, cancel);
              std::lock_guard<std::mutex> lock(m_lock);
              m_report = std::move(report);
              m_done = true;
              m_ended.notify_all();
          })
    {
    }
    ~RunThread() { m_thread.join(); }
    RunThread(const RunThread&) = delete;
    RunThread& operator=(const RunThread&) = delete;

    // The run's report once it ended; false when `cancel` was asked for and the run did not
    // end within the grace time.
    bool Wait(const engine::CancelToken& cancel, engine::RunReport& report)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Signals only set the token: it is looked at in short steps.
        while (!m_ended.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; })) {
            if (cancel.Requested()) {
                if (!m_ended.wait_for(lock, CancelGrace, [this] { return m_done; }))
                    return false;
                break;
            }
        }
        report = m_report;
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    engine::RunReport m_report;
    std::thread m_thread;
};

OnceStatus RunDueTasks(const wxString& workingFolder)
{
    ReadOnlySettings settings;
    const PlannedRun plan = PlanOnceRun();
    if (!plan.HasTasks()) {
        WriteLine(stderr, NoOnceTasksMessage(workingFolder));
        return OnceNothingToRun;
    }

    engine::CancelToken cancel;
    ConsoleObserver observer(plan.job, stdout, stderr, TerminalColumns(2));
    engine::RunReport report;
    {
        CancelOnSignals signals(cancel);
        RunThread run(plan.job, observer, cancel);
        if (!run.Wait(cancel, report)) {
            observer.Finish();
            WriteLine(stderr, Tr(texts::RunCancelled));
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(OnceFailed);
        }
    }
    observer.Finish();
    if (report.cancelled)
        WriteLine(stderr, Tr(texts::RunCancelled));
    return OnceStatusOf(report);
}

}  // namespace

int RunOnceOnConsole(int argc, char** argv)
{
    SetIdlePriority();
    wxApp::SetInstance(new wxAppConsole);
    wxInitializer framework(argc, argv);
    if (!framework.IsOk())
        return OnceFailed;
    wxTheApp->SetVendorName(program::Vendor);
    wxTheApp->SetAppName(program::Name);
    // The framework's own reports (a settings file it cannot read) go to stderr.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    SetUiLanguage(DetectUiLanguage());

    wxSingleInstanceChecker checker;
    if (checker.Create(program::InstanceName(wxGetUserId()), wxEmptyString) && checker.IsAnotherRunning()) {
        WriteLine(stderr, Tr(texts::AlreadyRunning));
        return OnceAlreadyRunning;
    }
    const wxString workingFolder = wxGetCwd();
    if (!wxFileExists(keys::FileName)) {
        WriteLine(stderr, NoSettingsFileMessage(workingFolder));
        return OnceNothingToRun;
    }
    return RunDueTasks(workingFolder);
}
