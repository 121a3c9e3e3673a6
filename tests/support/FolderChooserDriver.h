// Drives GTK's real folder chooser from a test, as a user would: once the next folder dialog
// is open, notes the folder it starts in, picks a folder by its bytes and answers the dialog.
#pragma once

#include "DialogHooks.h"

#include <wx/modalhook.h>
#include <wx/timer.h>

#include <chrono>
#include <string>

class wxDirDialog;

class FolderChooserDriver : private wxTimer, private wxModalDialogHook {
public:
    // Picks `folder` (bytes; empty: picks nothing) in the next folder dialog and answers it
    // with the GTK response `response` (GTK_RESPONSE_ACCEPT for Open, GTK_RESPONSE_CANCEL).
    // GTK opens a folder in the background: with `startsIn` given, the driver first waits
    // (bounded) until the dialog shows that folder.
    FolderChooserDriver(std::string folder, int response, std::string startsIn = std::string());
    ~FolderChooserDriver() override;

    bool Answered() const { return m_answered; }
    // The folder the dialog showed when it opened, as bytes.
    const std::string& StartFolder() const { return m_startFolder; }

private:
    void Notify() override;
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

    RealDialogsShown m_shown;
    wxDirDialog* m_dialog = nullptr;  // the folder dialog in its modal loop
    std::string m_folder;
    int m_response;
    std::string m_startsIn;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_startNoted = false;
    int m_ticksSincePick = 0;
    bool m_answered = false;
    std::string m_startFolder;
};
