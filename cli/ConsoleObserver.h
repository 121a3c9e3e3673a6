// How a run shows on the console: a summary line per task on stdout, each failure on stderr,
// and, only when stderr is a terminal, one progress line there that is rewritten in place.
// Called from the engine's threads: every write holds one lock.
#pragma once

#include "engine/Engine.h"

#include <wx/string.h>

#include <chrono>
#include <cstdio>
#include <mutex>

class ConsoleObserver : public engine::RunObserver {
public:
    // `progressColumns`: the terminal's width for the progress line, 0 for none.
    ConsoleObserver(const engine::RunJob& job, std::FILE* out, std::FILE* err, int progressColumns);

    void OnProgress(const engine::Progress& progress) override;
    void OnError(const engine::EngineError& error) override;
    void OnTaskFinished(const engine::TaskResult& result) override;

    // Removes the progress line, if one is shown.
    void Finish();

private:
    void ClearProgressLine();  // with m_lock held

    const engine::RunJob& m_job;
    std::FILE* m_out;
    std::FILE* m_err;
    const int m_columns;
    std::mutex m_lock;
    bool m_progressShown = false;
    std::chrono::steady_clock::time_point m_lastProgress{};
};

// Writes `line` and a line feed to `stream` as the bytes it stands for (paths that are not
// UTF-8 come out as they are on disk), and flushes.
void WriteLine(std::FILE* stream, const wxString& line);

// The width of the terminal on `fd` when it is one, else 0.
int TerminalColumns(int fd);
