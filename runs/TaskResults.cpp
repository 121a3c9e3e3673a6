/*
 * Renders a finished task's result as text and stores it under the task's source and backup pair.
 */
#include "runs/TaskResults.h"

#include "settings/FolderRecords.h"
#include "text/RunTexts.h"

wxString TaskStatusText(const engine::TaskResult& result, const wxString& sourcePath)
{
    return TaskEndText(result, sourcePath);
}

wxString StoreTaskResult(FolderRecords& records, const engine::TaskResult& result, const wxString& sourcePath)
{
    const wxString text = TaskStatusText(result, sourcePath);
    // Nothing is stored here, so an earlier status text of the task stays as it was.
    if (text.empty())
        return wxString();
    records.SetStatusText({result.source, result.backup}, text);
    return records.StatusText(records.SelectedTask());
}
