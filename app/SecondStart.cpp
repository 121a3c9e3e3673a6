/*
 * Chooses between a plain message and a request over ShowChannel; a request that went through ends
 * the function without a word.
 */
#include "app/SecondStart.h"

#include "app/ShowChannel.h"
#include "app/ShowRequest.h"
#include "runs/ConsoleReport.h"
#include "cli/InstanceCheck.h"
#include "text/InstanceTexts.h"
#include "text/ProgramName.h"

#include <wx/msgdlg.h>

void TellWhatRuns(const std::string& holderRole, const wxString& login, const std::string& activationToken)
{
    wxString message;
    if (holderRole == instance_roles::ConsoleRun) {
        // It has no window to bring back.
        message = Tr(texts::ScheduledBackupRunning);
    } else {
        std::string problem;
        const bool shown = ShowChannel::SendShow(login, activationToken, &problem);
        // Done whether or not the request went through, and only after SendShow has had the token.
        ForgetLaunchActivationToken();
        if (shown)
            return;
        message = UnreachableInstanceMessage(wxString::FromUTF8(problem));
    }
    // Written before the box, which blocks until it is dismissed.
    WriteLine(stderr, message);
    wxMessageBox(message, program::Name, wxOK | wxICON_INFORMATION);
}
