// The desktop notification at the end of a run nobody watched: the window was hidden or
// minimised, or once mode ran it on its own.
#include "runs/RunNotice.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"

void MainFrame::NotifyRunEnd(const engine::RunReport& report)
{
    // The window's own record of hiding comes first: a window withdrawn just after it was
    // shown can take a late map notice that makes the toolkit count it as shown again.
    const bool unwatched = m_closing.Unattended() || m_hiding.Hidden() || !IsShown() || IsIconized();
    if (!unwatched || !m_sendNotice)
        return;
    const std::optional<wxString> text = RunNoticeText(m_run.Job(), report);
    if (text)
        m_sendNotice(Tr(texts::RunNoticeTitle), *text);
}
