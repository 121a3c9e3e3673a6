/*
 * Joins the program's process, the view of the display and the settings file on disk. A test
 * starts the program, waits for a window state or the idle icon, and asks it to close. Both waits
 * also stop when the process ends, so an early exit does not use up the whole timeout.
 */
#include "AppFixture.h"

#include "text/ProgramName.h"

#include <wx/fileconf.h>

wxString AppFixture::WindowTitle()
{
    return program::WindowTitle();
}

wxString AppFixture::IniValue(const wxString& key) const
{
    // A missing file and a missing key give the same answer.
    if (!PathExists(IniPath()))
        return "<none>";
    wxFileConfig file("", "", IniPath(), "", wxCONFIG_USE_LOCAL_FILE);
    // Otherwise a stored $NAME would be replaced by that environment variable's value.
    file.SetExpandEnvVars(false);
    return file.Read(key, "<none>");
}

std::unique_ptr<ProgramRun> AppFixture::Start(const std::vector<std::string>& arguments)
{
    return std::make_unique<ProgramRun>(work.Path(), arguments);
}

bool AppFixture::WaitForWindow(ProgramRun& program, ClientState state)
{
    return PollUntil([&] { return desktop.StateOf(WindowTitle()) == state || !program.IsRunning(); }) &&
           program.IsRunning();
}

bool AppFixture::WaitForIdleTrayIcon(ProgramRun& program)
{
    auto idleIcon = [&] {
        const std::vector<TrayIconView> icons = desktop.TrayIcons();
        return icons.size() == 1 && icons[0].picture == TrayPicture::Idle;
    };
    return PollUntil([&] { return idleIcon() || !program.IsRunning(); }) && program.IsRunning();
}

void AppFixture::CloseAndWait(ProgramRun& program)
{
    desktop.RequestClose(desktop.FindClient(WindowTitle()));
    ASSERT_TRUE(program.WaitForExit()) << "the program did not end after the close request";
}
