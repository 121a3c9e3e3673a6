#include "runs/TaskResults.h"

#include "settings/FolderRecords.h"
#include "settings/SettingsKeys.h"
#include "ui/Texts.h"

#include <wx/datetime.h>

wxString TaskStatusText(const engine::TaskResult& result, const wxString& sourcePath)
{
    if (result.listedNothing)
        return ErrorOrEmptyMessage(sourcePath);
    if (result.skipped)
        return wxString();
    const wxDateTime ended(time_t(result.endedAt));
    const wxString when = ended.Format("%Y-%m-%d") + " " + ended.Format("%H:%M:%S");
    const RunCounters& c = result.counters;
    return RunSummary(c.copied, c.deleted, c.errors, when);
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
