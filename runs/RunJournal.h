// The run journal: a plain text file that every run appends to, one line per event, so that a
// user can read what a run did. Lines are "<local time>\t<field>\t<field>...": fields never hold
// a tab or a line break (names go through JournalName). Writing never fails a run: the first
// problem stops the writing and is kept for the front end to say once.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// ${XDG_STATE_HOME:-~/.local/state}/brisvane/journal.log; a relative XDG_STATE_HOME is ignored,
// as the base directory rules ask. "" when neither variable gives a folder.
std::string JournalPath(const char* stateHome, const char* home);
// The same from this process's environment (HOME falling back on the password database).
std::string JournalPathOfThisUser();

struct JournalProblem {
    std::string path;  // the file or folder that could not be written
    int error = 0;     // errno
};

struct JournalLimits {
    std::uint64_t rotateAt = 4u << 20;  // a journal this large moves to journal.log.1
    int keep = 3;                       // journal.log.1 ... journal.log.<keep>
};

class RunJournal {
public:
    using Limits = JournalLimits;
    using Clock = std::time_t (*)(std::time_t*);

    // Opens (and makes the folder of) the journal lazily, at the first line.
    explicit RunJournal(std::string path, Limits limits = {}, Clock clock = std::time);
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Appends "<local time>\t<fields>": `fields` already joined by tabs (see JournalLines.h).
    void Line(std::string_view fields);
    // Writes what is buffered; a run calls it at each task's end and at its end.
    void Flush();
    // The first problem, once; later calls give nothing.
    std::optional<JournalProblem> TakeProblem();
    const std::string& Path() const { return m_path; }

private:
    bool Open();
    void RotateIfFull();
    void Fail(std::string path, int error);

    std::string m_path;
    Limits m_limits;
    Clock m_clock;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_buffer;
    bool m_failed = false;
    std::optional<JournalProblem> m_problem;
};
