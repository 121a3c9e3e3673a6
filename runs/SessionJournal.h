// A run's journal, written from the run's threads: the worker's start and end, the engine's
// file events and failures from its file threads. A line costs a lock and an append to a
// buffer; the buffer goes to the file when it is full, at each task's end and at the run's end.
#pragma once

#include "engine/Engine.h"
#include "runs/RunJournal.h"
#include "runs/RunTrigger.h"

#include <mutex>
#include <optional>
#include <string>

// Where runs write their journal: JournalPathOfThisUser(), or none (nullopt) when the
// environment variable BRISVANE_NO_JOURNAL is set to anything but "" (for measurements).
std::optional<std::string> JournalPathForRuns();

class SessionJournal {
public:
    SessionJournal(std::string path, const engine::RunJob& job, RunTrigger trigger);

    void RunStarted();
    void FileEvent(const engine::FileEvent& event);
    void Error(const engine::EngineError& error);
    void TaskEnded(const engine::TaskResult& result);
    void RunEnded(const engine::RunReport& report);
    // The first problem writing the journal, once.
    std::optional<JournalProblem> TakeProblem();

private:
    void Write(const std::string& fields, bool flush);

    const engine::RunJob& m_job;
    const RunTrigger m_trigger;
    std::mutex m_mutex;
    RunJournal m_journal;
};
