// What the option controls of the main window show, by name, to compare in one go.
#pragma once

#include "MainFramePeer.h"

#include "ui/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <map>
#include <string>

using OptionValues = std::map<std::string, std::string>;

// Reads the live controls and returns a fresh map, so a test can compare all settings at once with
// ==. Check boxes become "checked" or "unchecked"; text fields give their raw text, so "5" and
// "05" count as different. The "status" entry is the first pane of the status bar, not an option:
// a changed status message alone makes two maps differ.
inline OptionValues ShownOptions(const MainFrame& f)
{
    // Building a std::string here makes the whole initializer list convert to the map's value
    // type.
    auto box = [](const wxCheckBox* b) { return std::string(b->GetValue() ? "checked" : "unchecked"); };
    return {
        {"When start", box(Controls(f).checkboxStart)},
        {"When exit", box(Controls(f).checkboxExit)},
        {"Every", box(Controls(f).checkboxEvery)},
        {"minutes", Controls(f).textctrlEvery->GetValue().utf8_string()},
        {"Exclude", box(Controls(f).checkboxExclude)},
        {"wildcards", Controls(f).textctrlExclude->GetValue().utf8_string()},
        {"Clear", box(Controls(f).checkboxClear)},
        {"days", Controls(f).textctrlClear->GetValue().utf8_string()},
        {"No warnings", box(Controls(f).checkboxQuiet)},
        {"Ignore file time", box(Controls(f).checkboxIgnoreFileTime)},
        {"backup Disabled", box(Controls(f).checkboxBackupDisabled)},
        {"Keep replaced files", box(Controls(f).checkboxVersions)},
        {"versions days", Controls(f).textctrlVersions->GetValue().utf8_string()},
        {"status", f.GetStatusBar()->GetStatusText(0).utf8_string()},
    };
}
