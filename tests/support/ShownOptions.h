// What the option controls of the main window show, by name, to compare in one go.
#pragma once

#include "ui/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <map>
#include <string>

using OptionValues = std::map<std::string, std::string>;

inline OptionValues ShownOptions(const MainFrame& f)
{
    auto box = [](const wxCheckBox* b) { return std::string(b->GetValue() ? "checked" : "unchecked"); };
    return {
        {"When start", box(f.checkboxStart)},
        {"When exit", box(f.checkboxExit)},
        {"Every", box(f.checkboxEvery)},
        {"minutes", f.textctrlEvery->GetValue().utf8_string()},
        {"Exclude", box(f.checkboxExclude)},
        {"wildcards", f.textctrlExclude->GetValue().utf8_string()},
        {"Clear", box(f.checkboxClear)},
        {"days", f.textctrlClear->GetValue().utf8_string()},
        {"No warnings", box(f.checkboxQuiet)},
        {"Ignore file time", box(f.checkboxIgnoreFileTime)},
        {"backup Disabled", box(f.checkboxBackupDisabled)},
        {"status", f.GetStatusBar()->GetStatusText(0).utf8_string()},
    };
}
