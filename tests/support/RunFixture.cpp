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

void RunFixture::OpenWith(const IniText& ini)
{
    WriteSettings(ini.Text());
    OpenWindow();
}

wxString RunFixture::StoredStatus(const std::string& source, const std::string& task) const
{
    return ReadText(wxString::FromUTF8("/workingfolders/" + source + "/backupfolders/" + task + "/statustext"),
                    "<none>");
}

bool RunFixture::RanOverNothing(const std::string& source, const std::string& task, const wxString& sourcePath) const
{
    return StoredStatus(source, task) == ErrorOrEmptyMessage(sourcePath);
}

wxString RunFixture::FileValue(const wxString& key) const
{
    wxFileConfig file("", "", settings->FilePath(), "", wxCONFIG_USE_LOCAL_FILE);
    file.SetExpandEnvVars(false);
    return file.Read(key, "<none>");
}

void RunFixture::PressBackupNow()
{
    const size_t before = tray->updates.size();
    Click(frame->togglebuttonBackupNow);
    // Every run that has sources ends by setting the idle tray icon.
    ASSERT_TRUE(WaitUntil([&] {
        return tray->updates.size() > before && !frame->IsRunning() && !frame->togglebuttonBackupNow->GetValue();
    })) << "the run never ended";
}

void RunFixture::DuringRun(const std::function<void()>& action, const std::function<void()>& run)
{
    // Shared, since a run that dispatched nothing leaves the call queued past this scope.
    auto acted = std::make_shared<bool>(false);
    MainFrame* window = frame;
    wxTheApp->CallAfter([acted, action, window] {
        if (*acted)
            return;
        *acted = true;
        EXPECT_TRUE(window->IsRunning()) << "the action came outside the run";
        action();
    });
    run();
    EXPECT_TRUE(*acted) << "the run dispatched no events";
    *acted = true;
}

void RunFixture::Tick()
{
    wxTimerEvent tick(frame->StatusBar()->minuteTimer);
    frame->StatusBar()->ProcessWindowEvent(tick);
}

int RunFixture::TimesShown(const wxString& text) const
{
    return int(tray->WithTooltip(text).size());
}
