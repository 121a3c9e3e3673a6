// What the desktop notification at the end of a run says: which tasks went wrong. A run where
// everything went well says nothing.
#pragma once

#include <wx/string.h>

#include <optional>
#include <vector>

// How one task of a run ended.
struct TaskOutcome {
    wxString backupPath;
    int errors = 0;
    bool listedNothing = false;  // the source folder was empty, missing or unreadable
    bool quiet = false;          // the task's "No warnings": it tells only of a missing source
};

// The notification's text, one line per task that counted errors or found no source; none
// when there is nothing to tell.
std::optional<wxString> RunNoticeText(const std::vector<TaskOutcome>& outcomes);

// Shows `text` as a warning notification of the desktop. Without a notification server
// nothing happens; nothing is reported and nothing waits for one.
void ShowRunNotice(const wxString& text);
