/*
 * Builds the end-of-run notification by walking the report's results in order, looking each one up
 * in the job for its backup path and quiet switch, and letting the verdict choose the line.
 */
#include "runs/RunNotice.h"

#include "base/PathBytes.h"
#include "runs/TaskVerdict.h"
#include "text/Texts.h"

namespace {

// Returns a pointer into `job`, so it is valid only as long as the job is; null when no task has
// this pair of numbers.
const engine::TaskSpec* FindTask(const engine::RunJob& job, int source, int backup)
{
    for (const engine::SourceSpec& s : job.sources) {
        for (const engine::TaskSpec& task : s.tasks) {
            if (task.source == source && task.backup == backup)
                return &task;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<wxString> RunNoticeText(const engine::RunJob& job, const engine::RunReport& report)
{
    wxString text;
    for (const engine::TaskResult& result : report.tasks) {
        const engine::TaskSpec* task = FindTask(job, result.source, result.backup);
        if (!task)
            continue;
        const wxString backupPath = PathFromBytes(task->backupPath);
        // A cancelled task is no news: whoever cancelled it knows.
        wxString line;
        // A cancelled task that also counted 2 errors has the verdict Errors, so it still gets a
        // line unless it is quiet.
        const TaskVerdict verdict = TaskVerdictOf(result);
        if (verdict == TaskVerdict::NoSource)
            line = RunNoticeNoSourceLine(backupPath);
        else if (verdict == TaskVerdict::Errors && !task->quiet)
            line = RunNoticeErrorsLine(backupPath, result.counters.errors);
        if (line.empty())
            continue;
        if (!text.empty())
            text += "\n";
        text += line;
    }
    if (text.empty())
        return std::nullopt;
    return text;
}
