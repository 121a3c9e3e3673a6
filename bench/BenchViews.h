// The window-side seams of a run, without a window: one source with one backup task.
#pragma once

#include "engine/RunView.h"
#include "settings/FolderRecords.h"
#include "settings/FolderView.h"

class BenchFolderView : public FolderView {
public:
    void ShowFlag(OptionControl, bool) override {}
    void ShowText(OptionControl, const wxString&) override {}
    void ShowSourcePath(int, const wxString&) override {}
    void ShowBackupPath(int, const wxString&) override {}
    void ShowStatus(const wxString& text) override { status = text; }

    wxString status;
};

// Never cancelled; counts what a window would have had to do.
class BenchRunView : public RunView {
public:
    explicit BenchRunView(FolderRecords& records) : m_records(records) {}

    FolderRecords& Records() override { return m_records; }
    bool IsRunPressed() const override { return true; }
    void DispatchEvents() override { ++dispatches; }
    void ShowProgress(const wxString&) override { ++progressTexts; }
    void SetGaugeRange(int range) override { m_range = range; }
    void SetGaugeValue(int) override {}
    int GetGaugeRange() const override { return m_range; }
    void BeginBusy() override {}
    void EndBusy() override {}

    long dispatches = 0;
    long progressTexts = 0;

private:
    FolderRecords& m_records;
    int m_range = 0;
};
