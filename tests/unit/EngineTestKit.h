// Shared pieces of the engine tests: a recording observer, one task over scratch folders built
// directly as a job (no settings store, no window), and helpers for file times, trees and
// unprivileged runs.
#pragma once

#include "support/TestSupport.h"

#include "engine/Engine.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Records what a run reports; can cancel the run at a chosen report.
class RecordingObserver : public engine::RunObserver {
public:
    void OnProgress(const engine::Progress& p) override;
    void OnError(const engine::EngineError& e) override { errors.push_back(e); }
    void OnTaskFinished(const engine::TaskResult& r) override { results.push_back(r); }
    void OnFileEvent(const engine::FileEvent& e) override { events.push_back(e); }

    // Asked at every report; true requests a cancel of `cancel`.
    std::function<bool(const engine::Progress&)> cancelWhen;
    engine::CancelToken* cancel = nullptr;

    std::vector<engine::Progress> progress;
    std::vector<engine::EngineError> errors;
    std::vector<engine::TaskResult> results;
    std::vector<engine::FileEvent> events;  // of the last RunTask
};

// Checks that the errors the tasks recorded in `observer` counted are the errors it was told
// of from `firstError` on, each with a path.
void ExpectCountedErrorsNamed(const RecordingObserver& observer, size_t firstError = 0);

// What a window would have shown of the recorded reports (see ProgressModel).
struct ShownProgress {
    std::vector<wxString> shown;  // status texts, in order
    int gaugeRange = -99;
    int gaugeValue = -99;
    int busyDepth = 0;  // 1 while a listing would still show the busy cursor
};
ShownProgress ShownOf(const engine::RunJob& job, const RecordingObserver& observer);

// The options of a task the kit runs, in the engine's terms (the settings have their own
// TaskOptions: one name, one type in the whole program).
struct EngineTaskOptions {
    bool clear = false;
    long clearDays = 30;
    bool ignoreFileTime = false;
    bool exclude = true;
    bool quiet = false;
    bool keepVersions = false;
    long versionDays = 30;
    wxString excludeText = "*\\~*;*\\tmp\\*;*\\temp\\*;*.tmp;*.bak;*\\Backup*;*\\Folder Settings\\*;*.ldb;*\\Thumbs.db";
};

// Clearing on at 0 days: every backup file without a source file that is older than the
// task's start goes.
EngineTaskOptions ClearingNow();

// A scratch folder holding a source folder "src" and a backup folder "dest", with one task
// (source 0, backup 0) between them.
class EngineTest : public ::testing::Test {
public:  // the cases of table tests set up and look at the fixture from outside
    EngineTest();

    wxString Src(const wxString& relative = wxString()) const;
    wxString Dest(const wxString& relative = wxString()) const;

    // Sets the task with `backupPath` (default: Dest()) and its options.
    void SetTask(const EngineTaskOptions& options, const wxString& backupPath = wxString(),
                 const wxString& sourcePath = wxString());
    // Runs the task through the engine, listing the source afresh (or, with `listAgain`
    // false, on `listing` as it stands); returns whether the task was cancelled. Fills
    // `listedCount` (the count its copy phase showed) and `view`.
    bool RunTask(bool listAgain = true);
    // The counts of the last task run; -1 each when it did nothing.
    engine::RunCounters StoredCounts() const;
    const engine::TaskResult* LastResult() const;

    ScratchDir scratch;
    EngineTaskOptions task;
    wxString sourcePath;
    wxString backupPath;
    engine::SourceListing listing;
    size_t listedCount = 0;
    engine::RunJob job;
    engine::CancelToken cancel;
    RecordingObserver observer;
    ShownProgress view;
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

// Runs `work` in a child process once `prepare` succeeded there and returns its result (-1
// when `prepare` failed or the child died).
int RunInChild(const std::function<bool()>& prepare, const std::function<int()>& work);
// Runs `work` in a child process under the unprivileged user "nobody" and returns its
// result (-1 when the child could not switch user or died).
int RunAsNobody(const std::function<int()>& work);
// Gives `root` and everything below it (links themselves) to the user "nobody".
void GiveToNobody(const wxString& root);
