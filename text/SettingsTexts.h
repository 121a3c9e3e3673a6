// Texts about Brisvane.ini and the values typed into the window, in English and Simplified
// Chinese.
#pragma once

#include <wx/string.h>

// What reading Brisvane.ini found and changed; `line` counts from 1.
wxString SettingsProblemsHeading(const wxString& filePath);
wxString IniLineNotUtf8(int line);
wxString IniLineMadeComment(int line);
wxString IniHeaderMadeComment(int line, int linesBelow);
wxString IniTextAfterHeader(int line);
wxString IniValueRepaired(int line);
wxString IniKeyLockDropped(int line, const wxString& key);
wxString IniGroupTwice(int line, const wxString& group, const wxString& newName);
wxString IniKeyTwice(int line, const wxString& key, const wxString& group);

// Saving Brisvane.ini failed: the changes of the session are lost.
wxString SettingsNotSaved(const wxString& filePath, const wxString& reason);

// The days box held something that is not a whole number of days.
wxString DaysEntryKept(const wxString& entry, long keptDays);

// A backup folder that contains its source folder (or is "/" or the home folder).
wxString BackupHoldsSourceWarning(const wxString& backupPath);

// Brisvane.ini exists but cannot be read (`reason` may be empty): it is never written over.
wxString SettingsNotRead(const wxString& filePath, const wxString& reason);
