// Commands sent to the real main window the way its controls send them, for tests that
// need many steps; the simulated mouse (WindowFixture::Click) covers the real input path.
#pragma once

#include "MainFramePeer.h"
#include "SettingsProbe.h"

#include "ui/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

#include <string>

// A button of the window was pressed.
inline void PressButton(MainFrame& frame, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    frame.ProcessWindowEvent(event);
}

// The user set `box` to `checked`; boxes with a handler report it.
inline void SetBox(MainFrame& frame, wxCheckBox* box, bool checked)
{
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(checked ? 1 : 0);
    event.SetEventObject(box);
    frame.ProcessWindowEvent(event);
}

// The user picked entry `index` of a list that reports selections with `type`.
template <class List>
void ChooseEntry(MainFrame& frame, List* list, wxEventType type, int index)
{
    list->SetSelection(index);
    wxCommandEvent event(type, list->GetId());
    event.SetInt(index);
    event.SetEventObject(list);
    frame.ProcessWindowEvent(event);
}

inline void ChooseBackup(MainFrame& frame, int index)
{
    ChooseEntry(frame, Controls(frame).listboxBackup, wxEVT_LISTBOX, index);
}

inline void ChooseSource(MainFrame& frame, int index)
{
    ChooseEntry(frame, Controls(frame).comboboxSource, wxEVT_COMBOBOX, index);
}

// Texts of the backup and the source list, in list order.
inline Names BackupListTexts(const MainFrame& frame)
{
    return ToNames(Controls(frame).listboxBackup->GetStrings());
}

inline Names SourceListTexts(const MainFrame& frame)
{
    return ToNames(Controls(frame).comboboxSource->GetStrings());
}

// Everything a folder action can change, as text: both lists, their selections, the shown
// source, the status line and every entry of the store.
inline std::string DescribeWindowAndStore(const MainFrame& frame)
{
    wxString out = "sources:";
    for (const wxString& s : Controls(frame).comboboxSource->GetStrings())
        out << " [" << s << "]";
    out << "\nshown source: " << Controls(frame).comboboxSource->GetValue() << " (" << Controls(frame).comboboxSource->GetSelection()
        << ")\nbackups:";
    for (const wxString& b : Controls(frame).listboxBackup->GetStrings())
        out << " [" << b << "]";
    out << "\nselected backup: " << Controls(frame).listboxBackup->GetSelection()
        << "\nstatus: " << frame.GetStatusBar()->GetStatusText(0) << "\n";
    for (const auto& [key, value] : AllSettings(MainFrameTestPeer::Store(frame)))
        out << key << "=" << value << "\n";
    return out.utf8_string();
}
