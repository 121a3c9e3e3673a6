// The controls of the main window and the ids of those that have handlers.
#pragma once

// Holds the main window's control pointers and the ids their events are bound by. MainFrame hands
// itself to FolderEditing as a MainControls, so both work on the same widgets. Forward
// declarations are enough because only pointers are kept.
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxPanel;
class wxStaticBox;
class wxTextCtrl;
class wxToggleButton;

// Control ids that have handlers; all other controls take automatic ids.
enum ControlId {
    // Automatic wxWidgets ids are negative, so these positive ones cannot match a control without
    // a handler.
    ID_BACKUP_DISABLED = 1,
    ID_SOURCE_DELETE = 2,
    ID_SOURCE_ADD = 3,
    ID_SOURCE_CHANGE = 4,
    ID_BACKUP_DELETE = 5,
    ID_BACKUP_ADD = 6,
    ID_BACKUP_CHANGE = 7,
    ID_BACKUP_NOW = 8,
    ID_HIDE = 9,
    ID_SOURCE_LIST = 10,
    ID_BACKUP_LIST = 11,
    ID_WHEN_EXIT = 12,
    ID_CLEAR = 13,
    ID_QUIET = 14,
    ID_IGNORE_FILE_TIME = 15,
};

// The window's controls, in creation (tab) order.
struct MainControls {
    // Must exist before LayOutMainControls runs; FitAllControls does nothing while it is null.
    wxPanel* panelMain = nullptr;
    wxCheckBox* checkboxSourceDisabled = nullptr;
    wxButton* buttonSourceDelete = nullptr;
    wxButton* buttonSourceAdd = nullptr;
    wxButton* buttonSourceChange = nullptr;
    wxComboBox* comboboxSource = nullptr;
    wxCheckBox* checkboxBackupDisabled = nullptr;
    wxButton* buttonBackupDelete = nullptr;
    wxButton* buttonBackupAdd = nullptr;
    wxButton* buttonBackupChange = nullptr;
    wxListBox* listboxBackup = nullptr;
    wxStaticBox* staticboxAuto = nullptr;
    wxCheckBox* checkboxStart = nullptr;
    wxCheckBox* checkboxExit = nullptr;
    wxCheckBox* checkboxEvery = nullptr;
    wxTextCtrl* textctrlEvery = nullptr;
    wxCheckBox* checkboxAll = nullptr;
    // Released while a run is still going, it marks that run as cancelled: a close then still owes
    // the exit run.
    wxToggleButton* togglebuttonBackupNow = nullptr;
    wxButton* buttonHide = nullptr;
    wxCheckBox* checkboxExclude = nullptr;
    wxTextCtrl* textctrlExclude = nullptr;
    wxCheckBox* checkboxClear = nullptr;
    wxTextCtrl* textctrlClear = nullptr;
    wxCheckBox* checkboxQuiet = nullptr;
    wxCheckBox* checkboxIgnoreFileTime = nullptr;
    wxCheckBox* checkboxVersions = nullptr;
    // ShowText fills it through ChangeValue, which sends no text event.
    wxTextCtrl* textctrlVersions = nullptr;
};
