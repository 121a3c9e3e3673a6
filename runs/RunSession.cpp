/*
 * Runs the engine on a worker thread and brings its reports back as closures that the front end
 * executes in Deliver(). Start() makes a new Shared for each run, owned by both the session and
 * the thread. The observer queues what must arrive, while progress overwrites a single slot; one
 * counter numbers progress and task endings alike, which tells whether the slot is older than an
 * ending. Members such as m_events and m_inProgress are touched only on the front end's thread, so
 * they need no lock.
 */
#include "runs/RunSession.h"

#include "base/PathBytes.h"
#include "platform/Priority.h"
#include "runs/ConsoleReport.h"
#include "runs/SessionJournal.h"
#include "text/JournalTexts.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <pthread.h>

// What the worker thread touches. The thread keeps its own reference, so a run that is given
// up on keeps all of it for as long as the thread lives.
struct RunSession::Shared {
    class Observer : public engine::RunObserver {
    public:
        explicit Observer(Shared& shared) : m_shared(shared) {}
        void OnProgress(const engine::Progress& progress) override;
        void OnError(const engine::EngineError& error) override;
        void OnFileEvent(const engine::FileEvent& event) override;
        void OnTaskFinished(const engine::TaskResult& result) override;

    private:
        // A plain reference, because the observer is a member of the Shared it points to; a
        // shared_ptr here would keep that block alive forever.
        Shared& m_shared;
    };

    void Queue(Event event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(event));
        queued.notify_all();
    }

    // Hands a problem of the journal to the front end.
    void QueueJournalProblem()
    {
        if (!journal)
            return;
        if (std::optional<JournalProblem> problem = journal->TakeProblem())
            Queue([problem = *problem](RunSession& session) { session.SayJournalProblem(problem); });
    }

    engine::RunJob job;
    std::unique_ptr<SessionJournal> journal;  // none in a dry run, or when journals are off
    engine::CancelToken cancel;
    Observer observer{*this};
    std::atomic<engine::RunObserver*> tap{nullptr};

    std::mutex mutex;  // guards what follows
    std::condition_variable queued;
    std::vector<Event> queue;
    engine::Progress latest;
    bool fresh = false;
    std::uint64_t latestSequence = 0;
    std::uint64_t sequence = 0;         // every report counts
    std::uint64_t handledSequence = 0;  // the last task ending delivered
};

namespace {

std::atomic<bool> threadsLeftBehind{false};

// Close signals reach the front end's thread, never a worker stuck in a file operation.
class CloseSignalsBlocked {
public:
    CloseSignalsBlocked()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&blocked, signal);
        pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
    }
    ~CloseSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    CloseSignalsBlocked(const CloseSignalsBlocked&) = delete;
    CloseSignalsBlocked& operator=(const CloseSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

}  // namespace

RunSession::RunSession() : m_shared(std::make_shared<Shared>()), m_journalPath(JournalPathForRuns()) {}

RunSession::~RunSession()
{
    m_shared->cancel.Request();
    Join();
}

void RunSession::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool RunSession::Start(engine::RunJob job, Events events, RunTrigger trigger)
{
    if (m_inProgress || m_abandoned)
        return false;
    Join();
    // The tap is carried over to the new Shared; the cancel token, queue and counters start
    // afresh, so an earlier cancel cannot stop this run.
    engine::RunObserver* tap = m_shared->tap.load();
    m_shared = std::make_shared<Shared>();
    m_shared->tap.store(tap);
    m_shared->job = std::move(job);
    // The journal keeps a reference to the job, so it is made only after the job has reached its
    // final place.
    if (m_journalPath && !m_shared->job.dryRun)
        m_shared->journal = std::make_unique<SessionJournal>(*m_journalPath, m_shared->job, trigger);
    m_events = std::move(events);
    m_endedTasks.clear();
    m_inProgress = true;
    CloseSignalsBlocked blocked;  // the thread inherits the mask
    // Captures the shared_ptr and not `this`: after Abandon() the session may be gone while the
    // thread still runs.
    m_thread = std::thread([shared = m_shared] {
        SetThreadIdlePriority();
        if (shared->journal) {
            shared->journal->RunStarted();
            shared->QueueJournalProblem();
        }
        const engine::RunReport report = engine::Run(shared->job, shared->observer, shared->cancel);
        if (shared->journal) {
            shared->journal->RunEnded(report);
            shared->QueueJournalProblem();
        }
        // Queued as the thread's last act, so the Join() inside waits only for the thread to
        // return. Until Deliver() runs this or the run is abandoned, InProgress() stays true and
        // Start() refuses, even though the engine is done.
        shared->Queue([report](RunSession& session) {
            session.Join();  // the thread has nothing left to do
            session.m_inProgress = false;
            if (session.m_events.runFinished)
                session.m_events.runFinished(report);
        });
    });
    return true;
}

void RunSession::Deliver()
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // The events are swapped out under the lock but called outside it, because a task ending's
        // closure locks the same mutex. What arrives during the calls waits for the next
        // Deliver().
        events.swap(m_shared->queue);
    }
    for (const Event& event : events)
        event(*this);
}

void RunSession::WaitForEvents(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    // The predicate returns at once when events already wait, and ignores spurious wakeups.
    // Progress does not notify, so a caller that shows it needs a short limit.
    m_shared->queued.wait_for(lock, limit, [this] { return !m_shared->queue.empty(); });
}

void RunSession::Cancel()
{
    m_shared->cancel.Request();
}

// Refers to the current run's token; Start() puts another in its place, so fetch it again after
// each Start().
engine::CancelToken& RunSession::Cancellation()
{
    return m_shared->cancel;
}

const engine::RunJob& RunSession::Job() const
{
    return m_shared->job;
}

void RunSession::SetTap(engine::RunObserver* tap)
{
    m_shared->tap.store(tap);
}

bool RunSession::TakeProgress(engine::Progress& progress)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_shared->fresh || m_shared->latestSequence <= m_shared->handledSequence)
        return false;
    m_shared->fresh = false;
    progress = m_shared->latest;
    return true;
}

void RunSession::Abandon()
{
    if (!m_inProgress)
        return;
    Deliver();  // it may have ended meanwhile
    if (!m_inProgress)
        return;
    m_shared->cancel.Request();
    // Joining could block for good, and destroying a std::thread that is still joinable ends the
    // process, so the thread is detached. Its own shared_ptr keeps the Shared alive.
    m_thread.detach();
    threadsLeftBehind.store(true);
    m_abandoned = true;
    m_inProgress = false;
    engine::RunReport report;
    report.tasks = m_endedTasks;
    report.cancelled = true;
    if (m_events.runFinished)
        m_events.runFinished(report);
}

void RunSession::Shared::Observer::OnProgress(const engine::Progress& progress)
{
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_shared.latest = progress;
        m_shared.fresh = true;
        m_shared.latestSequence = ++m_shared.sequence;
    }
    if (engine::RunObserver* tap = m_shared.tap.load())
        tap->OnProgress(progress);
}

void RunSession::SayJournalProblem(const JournalProblem& problem)
{
    // Start() does not reset this, so a second run's journal problem in the same session is
    // neither printed nor passed on.
    if (m_journalProblemSaid)
        return;
    m_journalProblemSaid = true;
    WriteLine(stderr, JournalProblemMessage(PathFromBytes(problem.path), problem.error));
    if (m_events.journalProblem)
        m_events.journalProblem(problem);
}

void RunSession::Shared::Observer::OnFileEvent(const engine::FileEvent& event)
{
    if (engine::RunObserver* tap = m_shared.tap.load())
        tap->OnFileEvent(event);
    if (m_shared.journal)
        m_shared.journal->FileEvent(event);
    // Start() makes no journal for a dry run, so an event goes to the journal or to the queue, not
    // to both.
    if (m_shared.job.dryRun) {
        m_shared.Queue([event](RunSession& session) {
            if (session.m_events.fileEvent)
                session.m_events.fileEvent(event);
        });
    }
}

void RunSession::Shared::Observer::OnError(const engine::EngineError& error)
{
    if (m_shared.journal)
        m_shared.journal->Error(error);
    if (engine::RunObserver* tap = m_shared.tap.load())
        tap->OnError(error);
    m_shared.Queue([error](RunSession& session) {
        if (session.m_events.error)
            session.m_events.error(error);
    });
}

void RunSession::Shared::Observer::OnTaskFinished(const engine::TaskResult& result)
{
    if (m_shared.journal) {
        // This flushes the journal, which can bring a write problem to light; queued here, the
        // problem is delivered before the task's ending.
        m_shared.journal->TaskEnded(result);
        m_shared.QueueJournalProblem();
    }
    if (engine::RunObserver* tap = m_shared.tap.load())
        tap->OnTaskFinished(result);
    std::uint64_t sequence = 0;
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        sequence = ++m_shared.sequence;
    }
    m_shared.Queue([result, sequence](RunSession& session) {
        Shared& shared = *session.m_shared;
        engine::Progress last;
        bool lastPending = false;
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            // With progress 1, ending 2, progress 3 and ending 4 waiting together, the slot holds
            // 3. Ending 2 leaves it alone, since 3 is not below 2, and sets handledSequence to 2;
            // ending 4 finds 2 < 3 < 4 and hands it over just before itself.
            if (shared.fresh && shared.latestSequence > shared.handledSequence && shared.latestSequence < sequence) {
                last = shared.latest;
                lastPending = true;
                shared.fresh = false;
            }
            shared.handledSequence = sequence;
        }
        session.m_endedTasks.push_back(result);
        if (lastPending && session.m_events.lastProgress)
            session.m_events.lastProgress(last);
        if (session.m_events.taskFinished)
            session.m_events.taskFinished(result);
    });
}

void FollowToEnd(RunSession& session, const std::function<void(const engine::Progress&)>& showProgress,
                 const std::function<bool()>& closeRequested, std::chrono::milliseconds grace)
{
    // The loop wakes this often to show progress and to notice a close request.
    constexpr std::chrono::milliseconds Tick{100};
    bool cancelled = false;
    std::chrono::steady_clock::time_point giveUpAt{};
    while (session.InProgress()) {
        session.WaitForEvents(Tick);
        engine::Progress progress;
        // Taken before Deliver(), so a task's last report goes to showProgress and its ending does
        // not repeat it through lastProgress.
        if (session.TakeProgress(progress) && showProgress)
            showProgress(progress);
        session.Deliver();
        if (!session.InProgress())
            break;
        if (!cancelled && closeRequested && closeRequested()) {
            cancelled = true;
            session.Cancel();
            // With a grace of 3 s, a close noticed at 10.0 s sets the limit at 13.0 s: a pass at
            // 12.95 s goes on, and the next, about 100 ms later, abandons the run, which clears
            // InProgress() and ends the loop.
            giveUpAt = std::chrono::steady_clock::now() + grace;
        }
        if (cancelled && std::chrono::steady_clock::now() >= giveUpAt)
            session.Abandon();
    }
}

bool RunSession::ThreadsLeftBehind()
{
    return threadsLeftBehind.load();
}
