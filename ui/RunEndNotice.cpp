// The desktop notification at the end of a run nobody watched: the window was hidden or
// minimised, or once mode ran it on its own.
#include "runs/RunNotice.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"

#include <wx/log.h>
#include <wx/notifmsg.h>

void MainFrame::NotifyRunEnd(const engine::RunReport& report)
{
    const bool unwatched = m_unattended || !IsShown() || IsIconized() || m_minimisedToHide;
    if (!unwatched)
        return;
    const std::optional<wxString> text = RunNoticeText(m_worker->Job(), report);
    if (!text)
        return;
    // The toolkit reports a missing notification server as an error, in a message box: not
    // for this. Without a server the call returns at once.
    wxLogNull noReports;
    wxNotificationMessage notice(Tr(texts::RunNoticeTitle), *text);
    notice.SetFlags(wxICON_WARNING);
    notice.Show(wxNotificationMessage::Timeout_Auto);
}
