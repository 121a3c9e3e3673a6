// A test fixture with the real main window over a settings file in a scratch folder,
// built and filled the way start-up does it.
#pragma once

#include "SettingsProbe.h"
#include "TestSupport.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MainFrame;
class RecordingTrayIcon;
class wxWindow;

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces Brisvane.ini with `ini` (UTF-8) and reads it, before the window is opened.
    void WriteSettings(const std::string& ini);
    // Builds the window in the interface language `language`, fills it from the settings,
    // shows it and waits until it is active.
    void OpenWindow(int language = -1);
    // Destroys the window (unless the program's own close already did) and lets the
    // framework delete it.
    void CloseWindow();
    // The window has been destroyed and deleted (by the program's close handling, say).
    bool WindowGone() const;

    // Every entry of the window's store, and the subgroups of `group` in it.
    SettingsEntries AllSettings() const { return ::AllSettings(settings->Store()); }
    Names SettingsSubgroups(const wxString& group) const { return ::SettingsSubgroups(settings->Store(), group); }

    // Simulated input on real controls: moves the pointer to the control's centre and clicks.
    void Click(wxWindow* control);

    ScratchDir scratch;
    std::unique_ptr<ScopedSettings> settings;
    MainFrame* frame = nullptr;
    RecordingTrayIcon* tray = nullptr;  // owned by the fixture when a test asks for one
    bool withTray = false;     // set before OpenWindow to give the window a tray icon
};
