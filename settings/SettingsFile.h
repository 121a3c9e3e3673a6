// The settings store: Brisvane.ini in the working directory, read through the global
// configuration object. Defaults are passed at every read and never written back.
#pragma once

#include <wx/string.h>

class SettingsStore;

// Creates the settings store over Brisvane.ini in the working directory. A missing file gives
// an empty store; what reading a damaged file found is in its Problems().
SettingsStore* OpenSettingsFile();

// Reads of the global store; a number that is absent or not decimal reads as `def`.
long ReadNumber(const wxString& key, long def);
bool ReadFlag(const wxString& key, bool def);  // set when the stored number is not 0
wxString ReadText(const wxString& key, const wxString& def);  // environment references expanded

void WriteNumber(const wxString& key, long value);
void WriteFlag(const wxString& key, bool value);  // 1 or 0
// Stored so that ReadText gives `value` back exactly: a "$" is escaped, not expanded.
void WriteText(const wxString& key, const wxString& value);

// Whether the options of group `groupPath` cannot be trusted (see SettingsStore::IsHeld).
bool IsGroupHeld(const wxString& groupPath);
