// How a once run shows on the console, with or without a window: a summary line per task on
// stdout, every failure of every task on stderr (a task's "No warnings" switch only keeps
// errors out of message boxes), a dry run's entries on stdout, and, only when stderr is a terminal, one progress line there
// that is rewritten in place. Called on the thread that follows the run.
#pragma once

#include "engine/Engine.h"

#include <wx/string.h>

#include <chrono>
#include <cstdio>

class ConsoleReport {
public:
    // `progressColumns`: the terminal's width for the progress line, 0 for none.
    ConsoleReport(const engine::RunJob& job, std::FILE* out, std::FILE* err, int progressColumns);

    void ShowProgress(const engine::Progress& progress);
    void ShowError(const engine::EngineError& error);
    // A dry run's entry, on stdout as the journal would have it (without the time).
    void ShowFileEvent(const engine::FileEvent& event);
    void ShowTaskEnd(const engine::TaskResult& result);
    // Removes the progress line, if one is shown, and says on stderr when the run was cancelled.
    void ShowRunEnd(const engine::RunReport& report);

private:
    void ClearProgressLine();

    const engine::RunJob& m_job;
    std::FILE* m_out;
    std::FILE* m_err;
    const int m_columns;
    bool m_progressShown = false;
    std::chrono::steady_clock::time_point m_lastProgress{};
};

// Writes `line` and a line feed to `stream` as the bytes it stands for (paths that are not
// UTF-8 come out as they are on disk), and flushes.
void WriteLine(std::FILE* stream, const wxString& line);

// The width of the terminal on `fd` when it is one, else 0.
int TerminalColumns(int fd);
