#include "engine/MirrorTask.h"

#include "engine/BackupCopy.h"
#include "engine/ClearBackupFolder.h"
#include "engine/CopyPhase.h"
#include "engine/PathText.h"
#include "engine/RunCounters.h"
#include "engine/RunView.h"
#include "engine/SourceListing.h"
#include "settings/FolderRecords.h"
#include "ui/Texts.h"

#include <algorithm>

namespace {

// The backup folder is the source folder under another spelling (a link, a trailing "/").
bool IsSameFolder(const std::string& backupPath, const SourceListing& listing)
{
    FileStatus status;
    int error = 0;
    const FileId* sourceId = listing.RootId();
    return sourceId && ReadStatus(backupPath.c_str(), status, error) && status.id == *sourceId;
}

// The source folder listed at the start of the task is still there: not gone, not replaced
// (an unmounted drive leaves an empty mount point behind).
bool SourceStillThere(const SourceListing& listing)
{
    FileStatus status;
    int error = 0;
    const FileId* listed = listing.RootId();
    const std::string root = listing.Root().empty() ? std::string("/") : listing.Root();
    return listed && ReadStatus(root.c_str(), status, error) && status.id == *listed;
}

wxString TaskTitle(const wxString& sourcePath, const wxString& backupPath, size_t listedCount)
{
    return sourcePath + "->" + backupPath + wxString::Format("(%zu)", listedCount);
}

void StoreSummary(RunView& view, int source, int backup, const RunCounters& counters)
{
    const wxDateTime now = wxDateTime::Now();
    const wxString when = now.Format("%Y-%m-%d") + " " + now.Format("%H:%M:%S");
    FolderRecords& records = view.Records();
    records.StatusText(source, backup, false, true,
                       RunSummary(counters.copied, counters.deleted, counters.errors, when));
    const long selectedSource = records.AccessSelectedSource(false, 0);
    const long selectedBackup = records.AccessSelectedBackup(int(selectedSource), false, 0);
    records.StatusText(int(selectedSource), int(selectedBackup), true, false, wxString());
    view.TaskEnded(source, backup, counters.errors, false);
}

}  // namespace

std::int64_t ClearingCutoff(const wxDateTime& start, long days)
{
    return std::int64_t((start - wxDateSpan::Days(int(std::max(days, 0L)))).GetTicks());
}

bool MirrorTask(RunView& view, int source, int backup, const wxString& sourcePath, SourceListing& listing,
                size_t listedCount, bool exclude)
{
    FolderRecords& records = view.Records();
    if (records.AccessBackupDisabled(source, backup, false, false, false))
        return false;
    const bool clear = records.AccessClear(source, backup, false, false, false);
    CopyOptions options;
    options.exclude = exclude;
    options.ignoreFileTime = records.AccessIgnoreFileTime(source, backup, false, false, false);

    const wxString backupPath = records.AccessBackupPath(source, backup, false, false, wxString());
    if (backupPath.empty() || backupPath.CmpNoCase(sourcePath) == 0)
        return false;
    const std::string backupBytes = PathToBytes(backupPath);
    if (IsSameFolder(backupBytes, listing))
        return false;
    MakeFolderPath(backupBytes);

    const std::int64_t cutoff =
        ClearingCutoff(wxDateTime::Now(), records.AccessClearDays(source, backup, false, false, 30));

    RunCounters counters;
    view.SetGaugeRange(int(listedCount) - 1);
    bool cancelled = RunCopyPhase(view, listing, backupBytes, TaskTitle(sourcePath, backupPath, listedCount),
                                  options, counters);
    view.SetGaugeValue(view.GetGaugeRange());
    if (!cancelled && clear) {
        // Files missing because the whole source went away are no reason to clear anything.
        if (SourceStillThere(listing))
            cancelled = ClearBackupFolder(view, sourcePath, backupPath, listing, counters, cutoff);
        else
            ++counters.errors;
    }
    StoreSummary(view, source, backup, counters);
    return cancelled;
}
