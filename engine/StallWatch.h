// A task's file operations run on a thread of their own while the run's thread watches them.
// The task asks its cancel token before every item and between the chunks of a copy; when it
// stops asking for longer than the run's answer limit, one of its file operations does not
// return (a drive or share that no longer answers). The run then goes on without that thread.
// The thread is left behind owning everything it will touch once its call returns: its
// inputs, its own cancel token (set, so it stops at its next question) and a gate that no
// longer passes its reports on.
#pragma once

#include "engine/Engine.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

// The end of a thread given up as stuck.
class StuckWork {
public:
    // Waits up to `limit` for the thread to be done with everything it owned; true when it is.
    bool WaitEnded(std::chrono::milliseconds limit) const;
    void MarkEnded();

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_endedSignal;
    bool m_ended = false;
};

// The observer and cancel token of a watched task: passes the task's reports on and keeps its
// token in step with the run's, until it is closed.
class TaskGate final : public RunObserver {
public:
    TaskGate(RunObserver& observer, const CancelToken& cancel) : m_observer(&observer), m_runCancel(&cancel) {}

    const CancelToken& Cancel() const { return m_cancel; }
    // Sets the task's token when the run's is set; for the watching thread.
    void FollowRunCancel();
    // Passes nothing on from now on, and never looks at the run's observer or token again;
    // the task's token is set.
    void Close();
    // Errors passed on that count in a task's counters.
    std::size_t CountedErrors() const;

private:
    void OnProgress(const Progress& progress) override;
    void OnError(const EngineError& error) override;
    void OnFileEvent(const FileEvent& event) override;
    void OnTaskFinished(const TaskResult& result) override;
    // Passes a report on while the gate is open; the run's observer may ask for a cancel in it.
    template <typename Report>
    void Pass(Report report);
    void FollowRunCancelLocked();

    mutable std::mutex m_mutex;  // held while a report is passed on and while closing
    RunObserver* m_observer;
    const CancelToken* m_runCancel;
    CancelToken m_cancel;
    std::size_t m_countedErrors = 0;
};

// The work of one task: reports go to `observer`, and it stops when `cancel` says so.
using WatchedWork = std::function<void(RunObserver& observer, const CancelToken& cancel)>;

struct WatchOutcome {
    std::shared_ptr<StuckWork> stuck;  // null when the work ended
    std::size_t countedErrors = 0;     // errors the work reported that count (see TaskGate)
};

// Runs `work` on a thread of its own and waits for it, passing its reports to `observer` and
// the cancels of `cancel` to it. When the work goes `limit` without asking its token, it is
// given up: the call returns at once and the thread is left behind. `work` must own whatever
// it touches (it is destroyed on the thread once done).
WatchOutcome RunWatched(WatchedWork work, RunObserver& observer, const CancelToken& cancel,
                        std::chrono::milliseconds limit);

}  // namespace engine
