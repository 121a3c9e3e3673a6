/*
 * Copies one task's options into the window's controls, one call per option, through the
 * FolderView interface.
 */
#include "settings/FolderView.h"

// Nothing is read from the store here, so the caller passes options it has already loaded. A new
// member of TaskOptions needs its own line below to be shown.
void ShowTaskOptions(FolderView& view, const TaskOptions& options)
{
    // long is 64-bit here: a number is shown as stored, without truncation.
    const auto number = [](long value) { return wxString::Format("%ld", value); };
    view.ShowFlag(OptionControl::WhenStart, options.whenStart);
    view.ShowFlag(OptionControl::WhenExit, options.whenExit);
    view.ShowFlag(OptionControl::Every, options.every);
    view.ShowText(OptionControl::EveryMinutes, number(options.everyMinutes));
    view.ShowFlag(OptionControl::Exclude, options.exclude);
    view.ShowFlag(OptionControl::Clear, options.clear);
    view.ShowText(OptionControl::ClearDays, number(options.clearDays));
    // This is the task's own switch; SourceDisabled belongs to the source and is not set here.
    view.ShowFlag(OptionControl::BackupDisabled, options.disabled);
    view.ShowFlag(OptionControl::Quiet, options.quiet);
    view.ShowFlag(OptionControl::IgnoreFileTime, options.ignoreFileTime);
    view.ShowText(OptionControl::ExcludeText, options.excludeText);
    view.ShowFlag(OptionControl::KeepVersions, options.keepVersions);
    view.ShowText(OptionControl::VersionDays, number(options.versionDays));
}
