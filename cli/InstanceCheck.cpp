/*
 * Takes the instance lock under a name built from the user id and returns it in whatever state it
 * reached, so the caller must test for HeldByAnother itself.
 */
#include "cli/InstanceCheck.h"

#include "runs/ConsoleReport.h"
#include "text/InstanceTexts.h"
#include "text/ProgramName.h"

#include <wx/utils.h>

std::unique_ptr<InstanceLock> TakeInstanceLock(const char* role)
{
    auto lock = std::make_unique<InstanceLock>(program::InstanceName(wxGetUserId()).utf8_string(), role);
    if (lock->GetState() == InstanceLock::State::Unavailable)
        WriteLine(stderr, InstanceLockProblemMessage(wxString::FromUTF8(lock->Problem())));
    return lock;
}
