// Once mode's start, the same for the console and the window: idle priority, the language,
// the single-instance check, Brisvane.ini opened read-only, one plan of the tasks due at start
// or exit, and their run started on a session of its own. The window's once mode makes it
// before its libraries are even loaded and takes the run over once the window exists; until a
// front end follows it, the run's reports wait in the session, and a close signal cancels it.
#pragma once

#include "cli/CancelOnSignals.h"
#include "cli/OnceStatus.h"
#include "runs/JobBuilder.h"
#include "runs/RunSession.h"

#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>

class InstanceLock;
class SettingsStore;

struct OnceStart {
    OnceStart();
    // Ends the run's signal handling and session, then lets go of the store and the lock.
    ~OnceStart();
    OnceStart(OnceStart&&) noexcept;
    OnceStart& operator=(OnceStart&&) noexcept;

    // Set when no run was started: OnceAlreadyRunning (said on stderr already; nothing else
    // was done) or OnceNothingToRun (`nothingToRun` says why, for the front end to tell).
    std::optional<OnceStatus> endsWith;
    wxString nothingToRun;

    std::unique_ptr<InstanceLock> lock;
    // The settings the run was planned from; never written back.
    std::unique_ptr<SettingsStore> settings;
    PlannedRun plan;
    std::unique_ptr<RunSession> session;  // running `plan`; null when nothing runs
    // Cancels the run on SIGTERM, SIGHUP and SIGINT until a front end installs its own handling.
    std::unique_ptr<CancelOnSignals> signals;
};

// What the command line asks of once mode beyond running the due tasks.
struct OnceOptions {
    bool dryRun = false;              // list what the run would do, write nothing (no journal)
    std::optional<std::string> task;  // only the task of this backup folder, as in the list
};

// `role`: the front end, as the instance lock tells a second start (cli/InstanceCheck.h).
// A `task` that no task of the list has ends it with OnceNothingToRun, said in `nothingToRun`.
OnceStart StartOnce(const char* role, const OnceOptions& options = {});
