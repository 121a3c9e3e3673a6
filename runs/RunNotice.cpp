#include "runs/RunNotice.h"

#include "base/PathBytes.h"
#include "text/Texts.h"

namespace {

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
        wxString line;
        if (result.listedNothing)
            line = RunNoticeNoSourceLine(backupPath);
        else if (result.counters.errors > 0 && !task->quiet)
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
