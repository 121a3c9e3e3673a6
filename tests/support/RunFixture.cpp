/*
 * Opens the main window over settings the test wrote, starts runs in it, waits for their end and
 * reads the results from the store, the file on disk or the tray's record. The gate receives the
 * run's reports, so a test can hold a run at a chosen point and act on the window meanwhile.
 * OpenWith comes before the methods that use the window.
 */
#include "MainFramePeer.h"
#include "RunFixture.h"

#include "settings/SettingsFile.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/tglbtn.h>

#include <memory>

void RunFixture::SetUp()
{
    WindowFixture::SetUp();
    withTray = true;
}

void RunFixture::TearDown()
{
    gate.Release();  // a test that failed while a run was held
    if (frame && !WindowGone())
        WaitForRunEnd();
    WindowFixture::TearDown();
}

void RunFixture::OpenWith(const IniText& ini)
{
    WriteSettings(ini.Text());
    OpenWindow();
    // Emptied before it is attached, so the record holds reports of this window's runs only.
    gate.Clear();
    frame->Runs().SetReportTap(&gate);
}

wxString RunFixture::StoredStatus(const std::string& source, const std::string& task) const
{
    return ReadText(settings->Store(), wxString::FromUTF8("/workingfolders/" + source + "/backupfolders/" + task + "/statustext"),
                    "<none>");
}

bool RunFixture::RanOverNothing(const std::string& source, const std::string& task, const wxString& sourcePath) const
{
    return StoredStatus(source, task) == ErrorOrEmptyMessage(sourcePath);
}

wxString RunFixture::FileValue(const wxString& key) const
{
    // A separate config object reads the file itself, so a change the open store has not written
    // out yet does not show here.
    wxFileConfig file("", "", settings->FilePath(), "", wxCONFIG_USE_LOCAL_FILE);
    file.SetExpandEnvVars(false);
    return file.Read(key, "<none>");
}

void RunFixture::PressBackupNow()
{
    // Counted before the click: a run that has not started yet looks like one that has ended, and
    // only a new tray update tells them apart.
    const size_t before = tray->updates.size();
    Click(Controls(frame).togglebuttonBackupNow);
    // Every run that has sources ends by setting the idle tray icon.
    ASSERT_TRUE(WaitUntil([&] {
        return tray->updates.size() > before && !frame->IsRunning() && !Controls(frame).togglebuttonBackupNow->GetValue();
    })) << "the run never ended";
}

void RunFixture::RunToEnd(RunTrigger trigger)
{
    frame->RunBackup(trigger);
    WaitForRunEnd();
}

void RunFixture::WaitForRunEnd()
{
    EXPECT_TRUE(WaitUntil([this] { return WindowGone() || !frame->IsRunning(); })) << "the run never ended";
}

void RunFixture::DuringRun(const std::function<void()>& action, const std::function<void()>& run,
                           const RunGate::When& when)
{
    // Set before the run starts, or its first report could slip past.
    gate.HoldAt(when ? when : [](const engine::Progress&) { return true; });
    run();
    const bool held = gate.WaitUntilHeld();
    EXPECT_TRUE(held) << "the run reported nothing";
    if (held) {
        EXPECT_TRUE(frame->IsRunning()) << "the action came outside the run";
        frame->Runs().Follow();  // the window shows where the run stands
        action();
        // The action may have closed the window, and then there is no frame left to follow the
        // run.
        if (!WindowGone())
            frame->Runs().Follow();
    }
    // Done even if no hold came: it also drops the waiting predicate, so a late report cannot stop
    // the run that is now waited for.
    gate.Release();
    WaitForRunEnd();
}

void RunFixture::Tick()
{
    frame->Schedule().Tick();
}

int RunFixture::TimesShown(const wxString& text) const
{
    return int(tray->WithTooltip(text).size());
}
