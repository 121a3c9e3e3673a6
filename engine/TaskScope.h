// What the parts of one task share: whom to tell (progress, errors) and when to stop.
#pragma once

#include "engine/Engine.h"
#include "engine/Outcome.h"
#include "platform/CancelCheck.h"

#include <cstddef>
#include <string>

namespace engine {

class TaskScope {
public:
    TaskScope(RunObserver& observer, const CancelToken& cancel, int source, int backup, bool quiet)
        : m_observer(observer), m_cancel(cancel), m_source(source), m_backup(backup), m_quiet(quiet)
    {
    }

    // The same task reporting to `observer` instead (a worker that keeps its reports for later).
    TaskScope(const TaskScope& task, RunObserver& observer)
        : m_observer(observer), m_cancel(task.m_cancel), m_source(task.m_source), m_backup(task.m_backup),
          m_quiet(task.m_quiet)
    {
    }

    bool Cancelled() const { return m_cancel.Requested(); }
    const CancelToken& Token() const { return m_cancel; }
    // For copies, which ask between chunks.
    CancelCheck AsCancelCheck() const
    {
        const CancelToken* token = &m_cancel;
        return [token] { return token->Requested(); };
    }

    // A report of this task with `phase`; the task's ids are filled in.
    void Report(Progress progress);
    // An error of this task; `quiet` is the task's switch unless `neverQuiet`.
    void Error(ErrorKind kind, std::string path, std::string other, int error, bool neverQuiet = false);
    // The same for an error whose other fields are filled in already; the task's are added.
    void Error(EngineError error, bool neverQuiet = false);
    // An error that counts in `counters`: counted and named together, so no count goes unnamed.
    void CountedError(RunCounters& counters, ErrorKind kind, std::string path, int error)
    {
        ++counters.errors;
        Error(kind, std::move(path), std::string(), error);
    }
    // An error made earlier by a scope of this task (a worker's), passed on as it is.
    void Forward(const EngineError& error) { m_observer.OnError(error); }
    // A change to an entry of the backup folder (made, or in a dry run due); the task's ids
    // are filled in.
    void Event(FileEvent event)
    {
        event.source = m_source;
        event.backup = m_backup;
        m_observer.OnFileEvent(event);
    }
    // An event noted earlier by a scope of this task (a worker's), passed on as it is.
    void Forward(const FileEvent& event) { m_observer.OnFileEvent(event); }

private:
    RunObserver& m_observer;
    const CancelToken& m_cancel;
    int m_source;
    int m_backup;
    bool m_quiet;
};

// The per-item step of every loop of a task: notices a cancel before each item and reports
// the loop's progress when its whole percentage changes.
class LoopProgress {
public:
    // `count` is the number the loop's title shows; the gauge's range is count - 1.
    LoopProgress(TaskScope& scope, Phase phase, std::size_t count) : m_scope(scope), m_phase(phase), m_count(count) {}

    // Step for item `i` of `n` (i < n). Cancelled when the run has been cancelled: item `i` is
    // then not to be processed.
    Outcome Step(std::size_t i, std::size_t n);
    // Reports that the loop is over (its gauge full), whether it ran to its end or not.
    void End();

private:
    TaskScope& m_scope;
    Phase m_phase;
    std::size_t m_count;
    int m_lastPercent = -1;  // none reported yet
    std::size_t m_lastItems = 0;
};

}  // namespace engine
