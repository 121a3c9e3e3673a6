/*
 * Sends log records to stderr with their time instead of a message box, beginning with those
 * already collected.
 */
#include "ui/SessionLog.h"

#include "runs/ConsoleReport.h"

#include <wx/datetime.h>

#include <cstdio>

namespace {

void WriteReport(time_t when, const wxString& message)
{
    WriteLine(stderr, wxDateTime(when).FormatISOTime() + ": " + message);
}

}  // namespace

void SessionLog::WriteOutstandingToStderr()
{
    for (size_t i = 0; i < m_aMessages.size(); ++i)
        WriteReport(time_t(m_aTimes[i]), m_aMessages[i]);
    // Otherwise the next flush would show the written messages again in a box.
    Clear();
}

void SessionLog::ReportOnStderrFromNow()
{
    WriteOutstandingToStderr();
    m_toStderr = true;
}

// Lower levels are graver: errors (1) and warnings (2) pass the test, status texts (4) do not.
void SessionLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info)
{
    // Status texts and verbose reports never open a box: the framework handles them as usual.
    if (m_toStderr && level <= wxLOG_Message)
        WriteReport(time_t(info.timestampMS / 1000), message);
    else
        wxLogGui::DoLogRecord(level, message, info);
}
