// The copy phase of a task: every listed source file whose backup copy is missing or has a
// different modification time is copied into the backup folder.
#pragma once

#include <wx/string.h>

#include <string>

class RunView;
class SourceListing;
struct RunCounters;

struct CopyOptions {
    bool exclude = true;          // skip files that match the active masks
    bool ignoreFileTime = false;  // copy every file, whatever the times say
};

// Runs the phase over `listing`, which loses the entries of files that turn out empty, not
// regular or gone. Returns true when the run was cancelled.
bool RunCopyPhase(RunView& view, SourceListing& listing, const std::string& backupPath, const wxString& title,
                  const CopyOptions& options, RunCounters& counters);
