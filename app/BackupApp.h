// The application object: start-up, run modes and the exit step.
#pragma once

#include <wx/app.h>

class BackupApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
