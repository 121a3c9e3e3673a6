/*
 * Prints a run's events to two streams that may share one terminal with a progress line.
 * ShowProgress draws that line on m_err and sets m_progressShown; the other Show methods call
 * ClearProgressLine before they print, so their text does not land behind it on the same row. The
 * job is held by reference and must outlive the report.
 */
#include "runs/ConsoleReport.h"

#include "base/PathBytes.h"
#include "runs/JobPaths.h"
#include "runs/JournalLines.h"
#include "runs/TaskVerdict.h"
#include "text/RunTexts.h"
#include "text/Texts.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The terminal shows at most this many progress lines a second: writing one costs more
// than a step of the engine.
constexpr std::chrono::milliseconds ProgressInterval{100};

}  // namespace

void WriteLine(std::FILE* stream, const wxString& line)
{
    const std::string bytes = PathToBytes(line) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

int TerminalColumns(int fd)
{
    if (!isatty(fd))
        return 0;
    // A terminal may report a width of 0; that and a failed ioctl both give 80, because 0 from
    // here means no terminal.
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

ConsoleReport::ConsoleReport(const engine::RunJob& job, std::FILE* out, std::FILE* err, int progressColumns)
    : m_job(job), m_out(out), m_err(err), m_columns(progressColumns)
{
}

void ConsoleReport::ShowProgress(const engine::Progress& progress)
{
    if (m_columns <= 0 || progress.ended)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The wait applies only while a line is shown: after ClearProgressLine the next report is
    // drawn at once, even 10 ms after the last one.
    if (m_progressShown && now - m_lastProgress < ProgressInterval)
        return;
    m_lastProgress = now;
    // One terminal line: a longer text would wrap, and "\r" would not take it back.
    wxString text = ProgressText(progress, JobSourcePath(m_job, progress.source), JobBackupPath(m_job, progress.source, progress.backup));
    // At 80 columns a text of 80 characters is cut to 79.
    if (int(text.length()) >= m_columns)
        text = text.Left(size_t(m_columns - 1));
    const std::string bytes = "\r" + PathToBytes(text) + "\033[K";
    std::fwrite(bytes.data(), 1, bytes.size(), m_err);
    std::fflush(m_err);
    m_progressShown = true;
}

void ConsoleReport::ShowError(const engine::EngineError& error)
{
    ClearProgressLine();
    WriteLine(m_err, EngineErrorText(error));
}

void ConsoleReport::ShowFileEvent(const engine::FileEvent& event)
{
    ClearProgressLine();
    // The fields are bytes already, so no conversion is needed. Nothing is flushed here: entries
    // can wait in the stdio buffer until a later WriteLine to m_out.
    const std::string line = FileEventFields(event) + "\n";
    std::fwrite(line.data(), 1, line.size(), m_out);
}

void ConsoleReport::ShowTaskEnd(const engine::TaskResult& result)
{
    const wxString sourcePath = JobSourcePath(m_job, result.source);
    const wxString endText = TaskEndText(result, sourcePath);
    ClearProgressLine();
    if (TaskVerdictOf(result) == TaskVerdict::NoSource)
        WriteLine(m_err, endText);  // a source that is missing or empty is a failure too
    if (!endText.empty())
        WriteLine(m_out, ConsoleTaskLine(sourcePath, JobBackupPath(m_job, result.source, result.backup), endText));
}

void ConsoleReport::ShowRunEnd(const engine::RunReport& report)
{
    ClearProgressLine();
    if (report.cancelled)
        WriteLine(m_err, Tr(texts::RunCancelled));
}

void ConsoleReport::ClearProgressLine()
{
    if (!m_progressShown)
        return;
    std::fputs("\r\033[K", m_err);
    std::fflush(m_err);
    m_progressShown = false;
}
