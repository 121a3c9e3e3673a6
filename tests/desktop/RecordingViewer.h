// The desktop's default viewer for the run journal, as the program finds it through GIO: a
// desktop entry made the default for text files in a data folder of the test's own, whose
// command writes the path it was given to a file instead of showing it.
#pragma once

#include "TestSupport.h"

#include <string>
#include <vector>

class RecordingViewer {
public:
    RecordingViewer();

    // What the program's environment needs to find the viewer, and the journal below `state`.
    std::vector<std::string> Environment() const;
    // Where the program looks for its run journal with that environment.
    std::string JournalPath() const;
    // Makes the journal exist (with one line).
    void WriteJournal() const;
    // The paths the viewer was asked to open, in order.
    std::vector<std::string> Opened() const;

private:
    ScratchDir m_dir;
};
