// Commands sent to the real main window the way its controls send them, for tests that
// need many steps; the simulated mouse (WindowFixture::Click) covers the real input path.
#pragma once

#include "ui/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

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
    ChooseEntry(frame, frame.listboxBackup, wxEVT_LISTBOX, index);
}

inline void ChooseSource(MainFrame& frame, int index)
{
    ChooseEntry(frame, frame.comboboxSource, wxEVT_COMBOBOX, index);
}

// Texts of the backup list, in list order.
inline wxArrayString BackupListTexts(const MainFrame& frame)
{
    return frame.listboxBackup->GetStrings();
}

inline wxArrayString SourceListTexts(const MainFrame& frame)
{
    return frame.comboboxSource->GetStrings();
}
