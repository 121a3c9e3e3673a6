/*
 * Turns the outcomes of a run into text and shows it; the two steps are separate, so the text can
 * be had without a desktop.
 */
#include "app/RunNotice.h"

#include "ui/Texts.h"

#include <wx/log.h>
#include <wx/notifmsg.h>

std::optional<wxString> RunNoticeText(const std::vector<TaskOutcome>& outcomes)
{
    wxString text;
    for (const TaskOutcome& task : outcomes) {
        wxString line;
        // Comes first, so a task without a source is told even when it is quiet, and its error
        // count is then left out.
        if (task.listedNothing)
            line = RunNoticeNoSourceLine(task.backupPath);
        else if (task.errors > 0 && !task.quiet)
            line = RunNoticeErrorsLine(task.backupPath, task.errors);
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

void ShowRunNotice(const wxString& text)
{
    // The toolkit reports a missing server as an error, in a message box: not for this.
    wxLogNull noReports;
    // noReports has to live until Show has returned, since it silences the log only while it
    // exists.
    wxNotificationMessage notice(Tr(texts::RunNoticeTitle), text);
    notice.SetFlags(wxICON_WARNING);
    notice.Show(wxNotificationMessage::Timeout_Auto);
}
