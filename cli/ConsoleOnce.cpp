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

#include <cstdio>
#include <memory>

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
        report = engine::Run(plan.job, observer, cancel);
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
