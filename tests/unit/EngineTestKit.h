// Shared pieces of the engine tests: a RunView without a window, a one-task settings store
// over scratch folders, and helpers for file times, trees and unprivileged runs.
#pragma once

#include "support/FakeFolderView.h"
#include "support/TestSupport.h"

#include "engine/RunCounters.h"
#include "engine/RunView.h"
#include "engine/SourceListing.h"
#include "settings/FolderRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A RunView that records what a run shows and can release the toggle after a number of checks.
class FakeRunView : public RunView {
public:
    explicit FakeRunView(FolderRecords& records) : m_records(records) {}

    FolderRecords& Records() override { return m_records; }
    bool IsRunPressed() const override;
    void DispatchEvents() override { ++dispatches; }
    void ShowProgress(const wxString& text) override { shown.push_back(text); }
    void SetGaugeRange(int range) override { gaugeRange = range; }
    void SetGaugeValue(int value) override { gaugeValue = value; }
    int GetGaugeRange() const override { return gaugeRange; }
    void BeginBusy() override { ++busyDepth; }
    void EndBusy() override { --busyDepth; }

    long releaseAfterChecks = -1;  // -1: never released
    mutable long checks = 0;
    int dispatches = 0;
    int gaugeRange = -99;
    int gaugeValue = -99;
    int busyDepth = 0;
    std::vector<wxString> shown;

private:
    FolderRecords& m_records;
};

struct TaskOptions {
    bool clear = false;
    long clearDays = 30;
    bool ignoreFileTime = false;
    bool exclude = true;
    wxString excludeText = "*\\~*;*\\tmp\\*;*\\temp\\*;*.tmp;*.bak;*\\Backup*;*\\Folder Settings\\*;*.ldb;*\\Thumbs.db";
};

// Clearing on at 0 days: every backup file without a source file that is older than the
// task's start goes.
TaskOptions ClearingNow();

// A scratch folder holding the settings file, a source folder "src" and a backup folder
// "dest", with one task (source 0, backup 0) between them.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    wxString Src(const wxString& relative = wxString()) const;
    wxString Dest(const wxString& relative = wxString()) const;

    // Stores the task with `backupPath` (default: Dest()) and its options.
    void SetTask(const TaskOptions& options, const wxString& backupPath = wxString(),
                 const wxString& sourcePath = wxString());
    // Lists the source and runs the task as the run driver would; returns the cancelled flag.
    bool RunTask();
    // The counts parsed back from the stored English summary.
    RunCounters StoredCounts();
    wxString StoredSummary();

    ScratchDir scratch;
    ScopedSettings settings{scratch.Path()};
    FakeFolderView folderView;
    FolderRecords records{folderView};
    FakeRunView view{records};
    TaskOptions task;
    wxString sourcePath;
    SourceListing listing;
    size_t listedCount = 0;
};

// File times in whole seconds since the epoch.
std::int64_t MTime(const wxString& path);
void SetMTime(const wxString& path, std::int64_t seconds);  // links themselves, not targets
std::int64_t Now();
inline constexpr std::int64_t Day = 86400;

// Every path below `root` (relative, "/"-separated, folders with a trailing "/"), sorted.
std::vector<std::string> TreeOf(const wxString& root);
mode_t ModeOf(const wxString& path);
void MakeLink(const wxString& target, const wxString& link);

// Runs `work` in a child process under the unprivileged user "nobody" and returns its
// result (-1 when the child could not switch user or died).
int RunAsNobody(const std::function<int()>& work);
// Gives `root` and everything below it (links themselves) to the user "nobody".
void GiveToNobody(const wxString& root);
