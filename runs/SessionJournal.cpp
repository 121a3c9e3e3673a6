/*
 * Turns the events of a run into journal lines: each one is formatted first, then handed to Write,
 * which appends it and flushes when asked. Only the append, the flush and TakeProblem hold the
 * mutex, so file threads reporting together do their formatting in parallel.
 */
#include "runs/SessionJournal.h"

#include "runs/JournalLines.h"

#include <cstdlib>

std::optional<std::string> JournalPathForRuns()
{
    const char* off = std::getenv("BRISVANE_NO_JOURNAL");
    if (off && *off)
        return std::nullopt;
    return JournalPathOfThisUser();
}

// The job is held by reference and read again at each task's end, so it must outlive the journal.
SessionJournal::SessionJournal(std::string path, const engine::RunJob& job, RunTrigger trigger)
    : m_job(job), m_trigger(trigger), m_journal(std::move(path))
{
}

void SessionJournal::RunStarted()
{
    // Written at once: a journal that cannot be written is told at the run's start.
    Write(RunStartFields(m_trigger), true);
}

void SessionJournal::FileEvent(const engine::FileEvent& event)
{
    Write(FileEventFields(event), false);
}

void SessionJournal::Error(const engine::EngineError& error)
{
    Write(ErrorFields(error), false);
}

void SessionJournal::TaskEnded(const engine::TaskResult& result)
{
    const std::string fields = TaskEndFields(m_job, result);
    Write(fields, true);
}

void SessionJournal::RunEnded(const engine::RunReport& report)
{
    Write(RunEndFields(m_trigger, report), true);
}

std::optional<JournalProblem> SessionJournal::TakeProblem()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal.TakeProblem();
}

void SessionJournal::Write(const std::string& fields, bool flush)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empty fields add no line, but a requested flush still happens.
    if (!fields.empty())
        m_journal.Line(fields);
    if (flush)
        m_journal.Flush();
}
