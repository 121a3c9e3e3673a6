#include "ui/EngineErrorLog.h"

#include "base/PathBytes.h"
#include "runs/ConsoleReport.h"
#include "runs/RunJournal.h"
#include "text/JournalTexts.h"
#include "text/RunTexts.h"
#include "ui/SessionLog.h"

#include <cstdio>

#include <wx/log.h>

namespace {

// Where the log itself writes to stderr (once mode, a session ending on a signal), it names
// the error there already.
bool LogWritesToStderr()
{
    wxLog* log = wxLog::GetActiveTarget();
    if (dynamic_cast<wxLogStderr*>(log))
        return true;
    const auto* session = dynamic_cast<SessionLog*>(log);
    return session && session->ReportsOnStderr();
}

}  // namespace

void ReportEngineError(const engine::EngineError& e)
{
    const wxString text = EngineErrorText(e);
    if (e.quiet || !LogWritesToStderr())
        WriteLine(stderr, text);
    if (!e.quiet)
        wxLogError("%s", text);
}

void ReportJournalProblem(const JournalProblem& problem)
{
    if (!LogWritesToStderr())
        wxLogWarning("%s", JournalProblemMessage(PathFromBytes(problem.path), problem.error));
}
