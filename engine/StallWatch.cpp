/*
 * Runs a task's work on a second thread while the calling thread watches how often the task's
 * cancel token is asked. Reports pass through the gate, which also carries the run's cancel to the
 * task's own token. When the count stands still for the limit, the gate is closed and the thread
 * detached; otherwise it is joined. Both sides hold the shared state, so a detached thread can
 * still use it after the call has returned.
 */
#include "engine/StallWatch.h"

#include <algorithm>
#include <thread>

namespace engine {

namespace {

// How often the watching thread looks at the task: also how long a cancel of the run takes at
// most to reach the task's token when it is set outside a report.
constexpr std::chrono::milliseconds MaxLookInterval{5};

// What the task's thread and the watching thread share; alive while either holds it.
struct WatchState {
    WatchState(RunObserver& observer, const CancelToken& cancel) : gate(observer, cancel) {}

    TaskGate gate;
    std::shared_ptr<StuckWork> end = std::make_shared<StuckWork>();
    std::mutex mutex;
    std::condition_variable doneSignal;
    bool done = false;
};

}  // namespace

bool StuckWork::WaitEnded(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked before sleeping too, so an end marked earlier returns true at once.
    return m_endedSignal.wait_for(lock, limit, [this] { return m_ended; });
}

void StuckWork::MarkEnded()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_endedSignal.notify_all();
}

void TaskGate::FollowRunCancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    FollowRunCancelLocked();
}

void TaskGate::FollowRunCancelLocked()
{
    if (m_runCancel && m_runCancel->Requested())
        m_cancel.Request();
}

void TaskGate::Close()
{
    // Taking the lock waits for a report still inside the observer, so none is running there once
    // this returns.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = nullptr;
    m_runCancel = nullptr;
    m_cancel.Request();
}

std::size_t TaskGate::CountedErrors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_countedErrors;
}

template <typename Report>
void TaskGate::Pass(Report report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_observer)
        return;
    // The observer is called with the lock held, so it must not report to this gate from within
    // the call.
    report(*m_observer);
    FollowRunCancelLocked();
}

void TaskGate::OnProgress(const Progress& progress)
{
    Pass([&](RunObserver& observer) { observer.OnProgress(progress); });
}

void TaskGate::OnError(const EngineError& error)
{
    Pass([&](RunObserver& observer) {
        // A listing's unreadable folder and a backup folder not made are named without counting.
        if (error.kind != ErrorKind::UnreadableFolder && error.kind != ErrorKind::FolderNotCreated)
            ++m_countedErrors;
        observer.OnError(error);
    });
}

void TaskGate::OnFileEvent(const FileEvent& event)
{
    Pass([&](RunObserver& observer) { observer.OnFileEvent(event); });
}

void TaskGate::OnTaskFinished(const TaskResult& result)
{
    Pass([&](RunObserver& observer) { observer.OnTaskFinished(result); });
}

WatchOutcome RunWatched(WatchedWork work, RunObserver& observer, const CancelToken& cancel,
                        std::chrono::milliseconds limit)
{
    const auto state = std::make_shared<WatchState>(observer, cancel);
    state->gate.FollowRunCancel();
    std::thread thread([state, work = std::move(work)]() mutable {
        work(state->gate, state->gate.Cancel());
        work = nullptr;  // what the work owned goes before its end is told
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
        }
        state->doneSignal.notify_all();
        state->end->MarkEnded();
    });

    // A limit of 12 ms gives a look every 3 ms, 2 ms one every 1 ms (2 / 4 rounds to 0), and 20 ms
    // or more one every 5 ms.
    const auto lookInterval = std::clamp(limit / 4, std::chrono::milliseconds(1), MaxLookInterval);
    const CancelToken& taskCancel = state->gate.Cancel();
    std::uint64_t asks = taskCancel.Asks();
    auto lastProgress = std::chrono::steady_clock::now();
    bool stuck = false;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        while (!state->doneSignal.wait_for(lock, lookInterval, [&] { return state->done; })) {
            state->gate.FollowRunCancel();
            const auto now = std::chrono::steady_clock::now();
            const std::uint64_t nowAsks = taskCancel.Asks();
            // With a limit of 1000 ms and the last change seen at 200 ms, the work is given up at
            // the first look from 1200 ms on.
            if (nowAsks != asks) {
                asks = nowAsks;
                lastProgress = now;
            } else if (now - lastProgress >= limit) {
                stuck = true;
                break;
            }
        }
    }
    WatchOutcome outcome;
    if (!stuck) {
        thread.join();
        outcome.countedErrors = state->gate.CountedErrors();
        return outcome;
    }
    // Closing comes before reading the count: a late report can no longer raise it.
    state->gate.Close();
    outcome.countedErrors = state->gate.CountedErrors();
    outcome.stuck = state->end;
    // Destroying a std::thread that is still joinable would end the program.
    thread.detach();
    return outcome;
}

}  // namespace engine
