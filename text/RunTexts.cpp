/*
 * Builds the status line, the end summary and the failure messages of a run from the engine's
 * reports. Progress and task results arrive with paths already as wxString, while paths inside the
 * engine's own structures are bytes and pass through PathFromBytes first. Nothing is kept between
 * calls.
 */
#include "text/RunTexts.h"

#include "base/PathBytes.h"
#include "text/ErrorTexts.h"
#include "text/Texts.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

wxString WithPercent(const wxString& title, int percent)
{
    // The percent sign is joined on outside Format, so it needs no escaping: "/a->/b(120)" with 45
    // gives "/a->/b(120) 45%".
    return title + " " + wxString::Format("%d", percent) + "%";
}

// The text of a failure the framework has no words for.
const UiText& OwnText(engine::ErrorKind kind)
{
    // There is no default case, so a compiler that checks switches can point out a new ErrorKind
    // that has no text here.
    switch (kind) {
    case engine::ErrorKind::UnreadableFile: return texts::UnreadableFile;
    case engine::ErrorKind::FileNotDeleted: return texts::FileNotDeleted;
    case engine::ErrorKind::FolderNotDeleted: return texts::FolderNotDeleted;
    case engine::ErrorKind::RecordNotAFile: return texts::RecordNotAFile;
    case engine::ErrorKind::RecordDamaged: return texts::RecordDamaged;
    case engine::ErrorKind::RecordNotWritten: return texts::RecordNotWritten;
    case engine::ErrorKind::SourceGoneNotCleared: return texts::SourceGoneNotCleared;
    case engine::ErrorKind::BackupGoneNotCleared: return texts::BackupGoneNotCleared;
    case engine::ErrorKind::DriveNotAnswering: return texts::DriveNotAnswering;
    case engine::ErrorKind::VersionNotKept: return texts::VersionNotKept;
    // Of the kinds from here on, only DriveNotMounted arrives from EngineErrorText, which words
    // the other five itself. It takes the text after the switch.
    case engine::ErrorKind::DriveNotMounted:
    case engine::ErrorKind::CopyFailed:
    case engine::ErrorKind::FolderNotCreated:
    case engine::ErrorKind::UnreadableFolder:
    case engine::ErrorKind::SameNameOnDrive:
    case engine::ErrorKind::FolderNamedLikeFile: break;
    }
    return texts::DriveNotMounted;
}

const UiText& RefusalText(engine::TargetRefusal refusal)
{
    switch (refusal) {
    case engine::TargetRefusal::NameTooLong: return texts::NameTooLong;
    case engine::TargetRefusal::TooLarge: return texts::TooLarge;
    // None is listed only to complete the switch: EngineErrorText asks for a text only when there
    // is a refusal.
    case engine::TargetRefusal::NameNotAllowed:
    case engine::TargetRefusal::None: break;
    }
    return texts::NameNotAllowed;
}

}  // namespace

wxString CopyingTitle(const wxString& sourcePath, const wxString& backupPath, long listedCount)
{
    return sourcePath + "->" + backupPath + wxString::Format("(%ld)", listedCount);
}

wxString ProgressText(const engine::Progress& progress, const wxString& sourcePath, const wxString& backupPath)
{
    // The "%ld" in CopyingTitle needs exactly a long.
    const long count = long(progress.count);
    switch (progress.phase) {
    case engine::Phase::Listing:
        return PreparingSourceMessage(sourcePath);
    case engine::Phase::Copying:
        return WithPercent(CopyingTitle(sourcePath, backupPath, count), progress.percent);
    case engine::Phase::PreparingClear:
        return PreparingClearMessage(backupPath);
    case engine::Phase::ClearingFiles:
        return WithPercent(CheckingTitle(backupPath, count), progress.percent);
    case engine::Phase::ClearingFolders:
        return WithPercent(ClearingSubfoldersTitle(backupPath, count), progress.percent);
    }
    return wxString();
}

wxString SummaryTime(std::int64_t secondsSinceEpoch)
{
    const wxDateTime when(static_cast<time_t>(secondsSinceEpoch));
    return when.Format("%Y-%m-%d") + " " + when.Format("%H:%M:%S");
}

wxString TaskEndText(const engine::TaskResult& result, const wxString& sourcePath)
{
    // Comes before the skipped test, so a task with both flags set still reports its source.
    if (result.listedNothing)
        return ErrorOrEmptyMessage(sourcePath);
    if (result.skipped)
        return wxString();
    const engine::RunCounters& c = result.counters;
    const wxString summary = RunSummary(c.copied, c.deleted, c.errors, SummaryTime(result.endedAt));
    // Why the task did less than asked comes first.
    if (result.driveNotMounted)
        return DriveNotMountedMessage(PathFromBytes(result.unmountedFolder)) + " " + summary;
    // The note brings its own trailing space, so an empty one leaves no gap. With clearing refused
    // as well, the order is refusal, permissions, counters.
    const wxString permissions = result.permissionsNotKept ? Tr(texts::PermissionsNotKept) + " " : wxString();
    if (result.clearingRefused)
        return Tr(texts::NotClearedHoldsMore) + " " + permissions + summary;
    return permissions + summary;
}

wxString EngineErrorText(const engine::EngineError& error)
{
    wxString text;
    bool withReason = true;
    switch (error.kind) {
    case engine::ErrorKind::CopyFailed:
        // The literal inside _() is the key into the framework's catalogue: change one character
        // and the translation is no longer found.
        text = wxString::Format(_("Failed to copy the file '%s' to '%s'"), PathFromBytes(error.path), PathFromBytes(error.other));
        break;
    case engine::ErrorKind::FolderNotCreated:
        text = wxString::Format(_("Directory '%s' couldn't be created"), PathFromBytes(error.path));
        break;
    // An empty path is shown as "/", so the message never names a folder ''.
    case engine::ErrorKind::UnreadableFolder:
        text = wxString::Format(_("Can not enumerate files in directory '%s'"),
                                PathFromBytes(error.path.empty() ? std::string("/") : error.path));
        withReason = false;  // the framework reports this one without the system's reason
        break;
    // This kind and the next name two paths, so they can't use the default case, which fills in
    // one.
    case engine::ErrorKind::SameNameOnDrive:
        text = wxString::Format(Tr(texts::SameNameOnDrive), PathFromBytes(error.path), PathFromBytes(error.other));
        break;
    case engine::ErrorKind::FolderNamedLikeFile:
        text = wxString::Format(Tr(texts::FolderNamedLikeFile), PathFromBytes(error.path), PathFromBytes(error.other));
        break;
    default:
        text = wxString::Format(Tr(OwnText(error.kind)), PathFromBytes(error.path));
        break;
    }
    // A refusal replaces the system's reason even when an error number is set. Otherwise error 28
    // adds " (error 28: ...)" with the system's message. Zero must be kept out, because
    // wxSysErrorMsgStr takes 0 to mean the last system error, which may have nothing to do with
    // this failure.
    if (error.refusal != engine::TargetRefusal::None)
        text += " (" + Tr(RefusalText(error.refusal)) + ")";
    else if (withReason && error.error != 0)
        text += wxString::Format(_(" (error %ld: %s)"), long(error.error), wxSysErrorMsgStr(static_cast<unsigned long>(error.error)));
    return text;
}
