// Tests of the real program: it runs as its own process in a scratch working folder, and
// the test looks at it the way the window manager and the notification area see it.
#pragma once

#include "Desktop.h"
#include "IniText.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class AppFixture : public ::testing::Test {
protected:
    static wxString WindowTitle();

    void WriteIni(const IniText& ini) { WriteFile(IniPath(), ini.Text()); }
    wxString IniPath() const { return work / "Brisvane.ini"; }
    // A value of Brisvane.ini as the file on disk holds it, or "<none>".
    wxString IniValue(const wxString& key) const;
    wxString Folder(const std::string& name) const { return work / wxString::FromUTF8(name); }

    std::unique_ptr<ProgramRun> Start(const std::vector<std::string>& arguments = {});
    // Waits until the window manager has the program's window; false if the program ended first.
    bool WaitForWindow(ProgramRun& program, ClientState state = ClientState::Normal);
    // Waits until a run has ended: its last step puts the idle icon into the tray.
    bool WaitForIdleTrayIcon(ProgramRun& program);
    // Sends the window manager's close request and waits for the end of the program.
    void CloseAndWait(ProgramRun& program);

    ScratchDir work;
    Desktop desktop;
};
