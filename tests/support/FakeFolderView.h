// A FolderView without a window: a record of what was shown.
#pragma once

#include "settings/FolderView.h"

#include <map>

// Each Show call overwrites the entry for its control or index, so the maps hold the last value
// shown, not how often or in what order values came. A missing key means nothing was shown there
// yet.
class FakeFolderView : public FolderView {
public:
    std::map<OptionControl, bool> flags;
    std::map<OptionControl, wxString> texts;
    std::map<int, wxString> sourcePaths;
    std::map<int, wxString> backupPaths;
    wxString status;

    void ShowFlag(OptionControl c, bool v) override { flags[c] = v; }
    void ShowText(OptionControl c, const wxString& t) override { texts[c] = t; }
    void ShowSourcePath(int i, const wxString& p) override { sourcePaths[i] = p; }
    void ShowBackupPath(int i, const wxString& p) override { backupPaths[i] = p; }
    void ShowStatus(const wxString& t) override { status = t; }
};
