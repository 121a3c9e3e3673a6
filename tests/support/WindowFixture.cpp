/*
 * Runs the real main window inside a test, over a store in the test's scratch folder. The window
 * works on the store by reference, so the store must outlive it: settings are written before
 * OpenWindow(), and TearDown() closes the window before it drops the store. The program may delete
 * the window itself, so `frame` can dangle and is looked up by address before it is used.
 */
#include "WindowFixture.h"

#include "RecordingTrayIcon.h"
#include "app/RestoreSelection.h"
#include "app/TrayCommands.h"
#include "settings/SettingsStore.h"
#include "text/Language.h"
#include "text/ProgramName.h"
#include "ui/MainFrame.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

void WindowFixture::SetUp()
{
    settings = std::make_unique<ScopedSettings>(scratch.Path());
}

void WindowFixture::TearDown()
{
    CloseWindow();
    settings.reset();
    SetUiLanguage(wxLANGUAGE_ENGLISH);
}

// Call it only while no window is open: Reopen() deletes the store that the window would still
// refer to.
void WindowFixture::WriteSettings(const std::string& ini)
{
    // What the store still holds of an earlier window must not be written over the new file.
    settings->Store().DisableAutoSave();
    WriteFile(settings->FilePath(), ini);
    settings->Reopen();
}

void WindowFixture::OpenWindow(int language)
{
    SetUiLanguage(language < 0 ? int(wxLANGUAGE_ENGLISH) : language);
    frame = new MainFrame(settings->Store(), program::WindowTitle(), wxDefaultPosition, wxSize(450, 350), wxDEFAULT_FRAME_STYLE);
    if (withTray) {
        tray = new RecordingTrayIcon;
        tray->window = frame;
        tray->SetCommandHandler(TrayCommandsFor(frame));
        frame->SetTrayIcon(tray);
    }
    RestoreSelection(*frame);
    frame->Show(true);
    frame->Raise();
    ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); })) << "the window never became active";
}

void WindowFixture::CloseWindow()
{
    if (!frame)
        return;
    // Only the pointer is compared: a window that is gone must not be touched.
    if (wxTopLevelWindows.Find(frame) && !frame->IsBeingDeleted()) {
        // The window lets go of the icon first, because the fixture owns it and deletes it below.
        frame->SetTrayIcon(nullptr);
        frame->Destroy();
    }
    // Destroy() only schedules the deletion of a top-level window; handling events here lets it
    // happen.
    WaitUntil([this] { return WindowGone(); });
    frame = nullptr;
    if (tray) {
        // The icon goes after the window, once no window can use it any more.
        tray->Remove();
        delete tray;
        tray = nullptr;
    }
}

bool WindowFixture::WindowGone() const
{
    // Searches by address without touching the object. Also true when no window was ever opened.
    return !wxTopLevelWindows.Find(frame);
}

void WindowFixture::Click(wxWindow* control)
{
    wxUIActionSimulator sim;
    // The condition is never true, so this simply handles events for 20 ms.
    WaitUntil([] { return false; }, std::chrono::milliseconds(20));  // let pending layout settle
    const wxRect rect = control->GetScreenRect();
    // Screen coordinates: a control of 80 by 24 at (100, 200) is clicked at (140, 212).
    sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    WaitUntil([] { return false; }, std::chrono::milliseconds(20));
    sim.MouseClick();
}
