/*
 * Stamps a task's source and backup ids on its progress and errors before they reach the observer,
 * and thins a loop's progress to one report per change of whole percentage.
 */
#include "engine/TaskScope.h"

namespace engine {

void TaskScope::Report(Progress progress)
{
    progress.source = m_source;
    progress.backup = m_backup;
    m_observer.OnProgress(progress);
}

void TaskScope::Error(ErrorKind kind, std::string path, std::string other, int error, bool neverQuiet)
{
    EngineError e;
    e.kind = kind;
    e.path = std::move(path);
    e.other = std::move(other);
    e.error = error;
    Error(std::move(e), neverQuiet);
}

void TaskScope::Error(EngineError error, bool neverQuiet)
{
    error.source = m_source;
    error.backup = m_backup;
    error.quiet = m_quiet && !neverQuiet;
    m_observer.OnError(error);
}

Outcome LoopProgress::Step(std::size_t i, std::size_t n)
{
    if (m_scope.Cancelled())
        return Outcome::Cancelled;
    // Counts item i as done before it is processed: of 3 items, the steps report 33, 66 and 100.
    const int percent = n == 0 ? 100 : int(((i + 1) * 100u) / n);
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_lastItems = n;
        Progress p;
        p.phase = m_phase;
        p.count = m_count;
        p.item = i;
        p.items = n;
        p.percent = percent;
        m_scope.Report(p);
    }
    return Outcome::Done;
}

void LoopProgress::End()
{
    Progress p;
    p.phase = m_phase;
    p.count = m_count;
    // A count of 0 would wrap around if 1 were taken from it. After a cancel, the percentage stays
    // at the last one reported.
    p.item = m_count > 0 ? m_count - 1 : 0;
    p.items = m_lastItems;
    p.percent = m_lastPercent < 0 ? 0 : m_lastPercent;
    p.ended = true;
    m_scope.Report(p);
}

}  // namespace engine
