// A start that finds Brisvane already running for this user: the running window is asked to
// come back; when that cannot be done, the start says what it found, on stderr and in a
// message, instead of ending without a word.
#pragma once

#include <wx/string.h>

#include <string>

// `holderRole`: what the running instance said it is (cli/InstanceCheck.h); `activationToken`:
// the one this start was launched with (app/ShowRequest.h), passed on to the running window
// and then removed from this process's environment.
void TellWhatRuns(const std::string& holderRole, const wxString& login, const std::string& activationToken);
