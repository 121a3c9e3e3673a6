// One run at a time on a worker thread, followed by a front end from its own thread (the one
// that owns the settings store): the window from its progress timer, the console from a loop.
// The worker sets idle priority for itself and runs the engine; what must not be lost (errors,
// task endings, the end of the run) waits in a queue, in order, until the front end hands it
// over with Deliver(); progress is kept as the latest report, for the front end to take.
// A front end that is not ready yet (a window still being made) simply does not deliver yet.
#pragma once

#include "engine/Engine.h"
#include "runs/RunJournal.h"
#include "runs/RunTrigger.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// How long a close waits for a cancelled run to end before it gives up on it: a file operation
// on a share whose server no longer answers may never return.
inline constexpr std::chrono::seconds CloseGrace{3};

class RunSession {
public:
    // Called on the front end's thread by Deliver(), in the order the worker reported them.
    struct Events {
        // Every error; `quiet` marks those of tasks whose "No warnings" switch is on.
        std::function<void(const engine::EngineError&)> error;
        // The task's last report when the front end had not taken it yet (its loop's end, so
        // the gauge can end full), just before the task's ending.
        std::function<void(const engine::Progress&)> lastProgress;
        std::function<void(const engine::TaskResult&)> taskFinished;
        std::function<void(const engine::RunReport&)> runFinished;
        // Each entry a dry run would change, in the order the engine reported them (a real
        // run's go to the journal only).
        std::function<void(const engine::FileEvent&)> fileEvent;
        // The journal could not be written: once per session, after the session has said so on
        // stderr itself, for the window's log. The run goes on without a journal.
        std::function<void(const JournalProblem&)> journalProblem;
    };

    RunSession();
    // Cancels a run in progress and waits for its thread, unless the run was abandoned.
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Starts a run of `job` unless one is in progress (its end not delivered yet) or a run was
    // abandoned (its thread may still wake up and write). A run that is not a dry run appends
    // to the journal, its start line naming `trigger`.
    bool Start(engine::RunJob job, Events events, RunTrigger trigger = TriggerManual);
    // Where the runs of this session write their journal; nullopt: nowhere. By default
    // JournalPathForRuns().
    void SetJournalPath(std::optional<std::string> path) { m_journalPath = std::move(path); }
    // Who follows the run from now on (a front end that took over a run started for it).
    void SetEvents(Events events) { m_events = std::move(events); }
    // Hands what the worker reported since the last call to the events, on this thread.
    void Deliver();
    // Waits until the worker has reported something to deliver, or `limit` has passed.
    void WaitForEvents(std::chrono::milliseconds limit);
    // The run stops at its next check.
    void Cancel();
    // The run's cancel token, for a signal handler (which may only request a cancel).
    engine::CancelToken& Cancellation();
    bool InProgress() const { return m_inProgress; }
    // The job of the run in progress (or of the last one).
    const engine::RunJob& Job() const;

    // The latest progress report not taken yet, unless a task ending that came after it has
    // been delivered already: true when there is one.
    bool TakeProgress(engine::Progress& progress);

    // Gives up on a run that did not end after its cancel: what was reported is delivered, and
    // the run ends now as cancelled with the tasks that ended so far. Its thread is left with
    // everything it uses, so the process can end while it still waits on a file operation.
    void Abandon();
    bool Abandoned() const { return m_abandoned; }
    // Some session of this process has left a run's thread behind. The process must then end
    // without static destructors or exit handlers, which that thread may still run into.
    static bool ThreadsLeftBehind();

    // For tests: sees every report on the worker thread, once it is ready to be taken.
    void SetTap(engine::RunObserver* tap);

private:
    struct Shared;
    using Event = std::function<void(RunSession&)>;

    void Join();
    void SayJournalProblem(const JournalProblem& problem);

    std::shared_ptr<Shared> m_shared;  // of the current run; its thread holds it too
    Events m_events;
    std::thread m_thread;
    bool m_inProgress = false;
    bool m_abandoned = false;
    std::vector<engine::TaskResult> m_endedTasks;  // of the run in progress, as delivered
    std::optional<std::string> m_journalPath;
    bool m_journalProblemSaid = false;
};

// Follows `session`'s run on the calling thread until its end is delivered, showing the latest
// progress through `showProgress`. Once `closeRequested` holds, the run is cancelled, and
// abandoned when it has not ended `grace` later.
void FollowToEnd(RunSession& session, const std::function<void(const engine::Progress&)>& showProgress,
                 const std::function<bool()>& closeRequested, std::chrono::milliseconds grace = CloseGrace);
