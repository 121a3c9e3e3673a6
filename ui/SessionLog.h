// The framework's log for a session with a window: message boxes for what went wrong, shown
// when the window next handles events. What is still unshown when the session ends (the exit
// run's reports, after the window is gone) goes to stderr instead: a message box then would
// have no window to belong to and would hold up the end of the program.
#pragma once

#include <wx/log.h>  // wxLogGui

class SessionLog : public wxLogGui {
public:
    // Writes the messages not shown yet to stderr and forgets them.
    void WriteOutstandingToStderr();
    // From now on reports go to stderr instead of message boxes: the session is ending
    // (a signal asked for the close) and nobody may be there to answer a box.
    void ReportOnStderrFromNow();
    bool ReportsOnStderr() const { return m_toStderr; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    bool m_toStderr = false;
};
