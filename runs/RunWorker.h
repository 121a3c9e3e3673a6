// One run at a time on a worker thread, followed from the front end's thread (the one that
// owns the settings store). Start, Cancel, TakeProgress and the destructor are called there;
// the worker sets idle priority for itself and runs the engine. What must not be lost (errors,
// task endings, the end of the run) reaches the front end through `post`,
// which runs a call on the front end's thread; progress is kept as the latest report, for a
// timer there to take. A front end that is not ready yet (a window still being made) holds
// the events: they wait, in order, until it releases them.
#pragma once

#include "engine/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class RunWorker {
public:
    using Post = std::function<void(std::function<void()>)>;
    // Called on the front end's thread, in the order the worker reported them.
    struct Events {
        // Every error; `quiet` marks those of tasks whose "No warnings" switch is on.
        std::function<void(const engine::EngineError&)> error;
        // The task's last report when the front end had not taken it yet (its loop's end, so
        // the gauge can end full), just before the task's ending.
        std::function<void(const engine::Progress&)> lastProgress;
        std::function<void(const engine::TaskResult&)> taskFinished;
        std::function<void(const engine::RunReport&)> runFinished;
    };

    explicit RunWorker(Post post) : m_post(std::move(post)), m_observer(*this) {}
    // Cancels a run in progress and waits for its thread; calls it posted that have not run
    // yet do nothing.
    ~RunWorker();
    RunWorker(const RunWorker&) = delete;
    RunWorker& operator=(const RunWorker&) = delete;

    // Starts a run of `job` unless one is in progress (its end not handled yet).
    bool Start(engine::RunJob job, Events events);
    // Who follows the run from now on (a front end that took over a run started for it).
    void SetEvents(Events events) { m_events = std::move(events); }
    // While held, the run's events (and the end that clears InProgress) wait; a release
    // delivers those that waited, in order, and lets the later ones through.
    void HoldEvents() { m_holding = true; }
    void ReleaseEvents();
    bool EventsHeld() const { return m_holding; }
    // From the front end's thread; the run stops at its next check.
    void Cancel() { m_cancel.Request(); }
    // The run's cancel token, for a signal handler (which may only request a cancel).
    engine::CancelToken& Cancellation() { return m_cancel; }
    bool InProgress() const { return m_inProgress; }
    // The job of the run in progress (or of the last one).
    const engine::RunJob& Job() const { return m_job; }

    // The latest progress report not taken yet, unless a task ending that came after it has
    // been handled already: true when there is one.
    bool TakeProgress(engine::Progress& progress);

    // For tests: sees every report on the worker thread, once it is ready to be taken.
    void SetTap(engine::RunObserver* tap) { m_tap = tap; }

private:
    // Runs on the worker thread.
    class Observer : public engine::RunObserver {
    public:
        explicit Observer(RunWorker& worker) : m_worker(worker) {}
        void OnProgress(const engine::Progress& progress) override;
        void OnError(const engine::EngineError& error) override;
        void OnTaskFinished(const engine::TaskResult& result) override;

    private:
        RunWorker& m_worker;
    };

    void Work();
    void Join();
    // From the worker thread: `call` runs on the front end's thread, unless the events are
    // held then (it waits) or this worker is gone by then (it is dropped).
    void PostToFrontEnd(std::function<void()> call);

    Post m_post;
    Observer m_observer;
    engine::RunObserver* m_tap = nullptr;
    engine::RunJob m_job;
    Events m_events;
    engine::CancelToken m_cancel;
    std::thread m_thread;
    bool m_inProgress = false;  // front end's thread only
    bool m_holding = false;     // front end's thread only
    std::vector<std::function<void()>> m_held;  // front end's thread only
    // Lives as long as this worker: calls posted before its end see whether it still exists.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);

    std::mutex m_mutex;  // guards the five below
    engine::Progress m_latest;
    bool m_fresh = false;
    std::uint64_t m_latestSequence = 0;
    std::uint64_t m_sequence = 0;         // every report counts
    std::uint64_t m_handledSequence = 0;  // the last task ending handled
};
