/*
 * Runs the engine on a member thread and hands its reports to the front end as calls sent through
 * m_post. The thread works on this object's own members, so the destructor has to cancel and join
 * before they go. A posted call first checks m_alive and m_holding on the front end's thread, and
 * is then dropped, held or run. Progress skips that path and waits in a slot guarded by m_mutex.
 */
#include "runs/RunWorker.h"

#include "platform/Priority.h"

RunWorker::~RunWorker()
{
    m_cancel.Request();
    Join();
}

void RunWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool RunWorker::Start(engine::RunJob job, Events events)
{
    if (m_inProgress)
        return false;
    Join();
    m_job = std::move(job);
    m_events = std::move(events);
    m_cancel.Reset();
    {
        // The numbering and the handled mark restart together: were the mark left at 9,
        // TakeProgress() would refuse the new run's reports 1 to 9. Clearing m_fresh drops a
        // report left from the former run.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fresh = false;
        m_sequence = 0;
        m_handledSequence = 0;
    }
    m_inProgress = true;
    m_thread = std::thread(&RunWorker::Work, this);
    return true;
}

void RunWorker::Work()
{
    SetThreadIdlePriority();
    const engine::RunReport report = engine::Run(m_job, m_observer, m_cancel);
    // While events are held this call waits too, so InProgress() stays true and Start() refuses
    // until ReleaseEvents().
    PostToFrontEnd([this, report] {
        Join();  // the thread has nothing left to do
        m_inProgress = false;
        if (m_events.runFinished)
            m_events.runFinished(report);
    });
}

void RunWorker::PostToFrontEnd(std::function<void()> call)
{
    m_post([this, alive = std::weak_ptr<const bool>(m_alive), call = std::move(call)] {
        // Has to come before any use of `this`, which may point to a destroyed worker by now.
        if (alive.expired())
            return;
        if (m_holding)
            m_held.push_back(call);
        else
            call();
    });
}

void RunWorker::ReleaseEvents()
{
    m_holding = false;
    std::vector<std::function<void()>> held;
    held.swap(m_held);
    for (const std::function<void()>& call : held)
        call();
}

bool RunWorker::TakeProgress(engine::Progress& progress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_fresh || m_latestSequence <= m_handledSequence)
        return false;
    m_fresh = false;
    progress = m_latest;
    return true;
}

void RunWorker::Observer::OnProgress(const engine::Progress& progress)
{
    {
        std::lock_guard<std::mutex> lock(m_worker.m_mutex);
        m_worker.m_latest = progress;
        m_worker.m_fresh = true;
        m_worker.m_latestSequence = ++m_worker.m_sequence;
    }
    if (m_worker.m_tap)
        m_worker.m_tap->OnProgress(progress);
}

void RunWorker::Observer::OnError(const engine::EngineError& error)
{
    if (m_worker.m_tap)
        m_worker.m_tap->OnError(error);
    RunWorker& worker = m_worker;
    worker.PostToFrontEnd([&worker, error] {
        if (worker.m_events.error)
            worker.m_events.error(error);
    });
}

void RunWorker::Observer::OnTaskFinished(const engine::TaskResult& result)
{
    if (m_worker.m_tap)
        m_worker.m_tap->OnTaskFinished(result);
    std::uint64_t sequence = 0;
    {
        std::lock_guard<std::mutex> lock(m_worker.m_mutex);
        sequence = ++m_worker.m_sequence;
    }
    RunWorker& worker = m_worker;
    worker.PostToFrontEnd([&worker, result, sequence] {
        engine::Progress last;
        bool lastPending = false;
        {
            std::lock_guard<std::mutex> lock(worker.m_mutex);
            // Hands over an untaken report only if it lies between the previous ending and this
            // one; a newer one stays for TakeProgress().
            if (worker.m_fresh && worker.m_latestSequence > worker.m_handledSequence &&
                worker.m_latestSequence < sequence) {
                last = worker.m_latest;
                lastPending = true;
                worker.m_fresh = false;
            }
            worker.m_handledSequence = sequence;
        }
        if (lastPending && worker.m_events.lastProgress)
            worker.m_events.lastProgress(last);
        if (worker.m_events.taskFinished)
            worker.m_events.taskFinished(result);
    });
}
