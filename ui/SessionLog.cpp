#include "ui/SessionLog.h"

#include <wx/datetime.h>

#include <cstdio>

void SessionLog::WriteOutstandingToStderr()
{
    for (size_t i = 0; i < m_aMessages.size(); ++i) {
        const wxString time = wxDateTime(time_t(m_aTimes[i])).FormatISOTime();
        std::fprintf(stderr, "%s: %s\n", time.utf8_str().data(), m_aMessages[i].utf8_str().data());
    }
    Clear();
}
