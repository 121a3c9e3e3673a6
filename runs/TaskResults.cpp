#include "runs/TaskResults.h"

#include "settings/FolderRecords.h"
#include "settings/SettingsKeys.h"
#include "text/RunTexts.h"

wxString TaskStatusText(const engine::TaskResult& result, const wxString& sourcePath)
{
    return TaskEndText(result, sourcePath);
}

void StoreTaskResult(FolderRecords& records, const engine::TaskResult& result, const wxString& sourcePath)
{
    const wxString text = TaskStatusText(result, sourcePath);
    if (text.empty())
        return;
    records.StatusText(result.source, result.backup, false, true, text);
    const int selected = int(records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
    records.StatusText(selected, int(records.AccessSelectedBackup(selected, false, defaults::IndexBackupFolder)),
                       true, false, wxString());
}
