// The settings store: Brisvane.ini in the working directory, and reads and writes of a store
// handed in by its owner. Defaults are passed at every read and never written back.
#pragma once

#include <wx/string.h>

class SettingsStore;
class wxConfigBase;

// Creates the settings store over Brisvane.ini in the working directory. A missing file gives
// an empty store; what reading a damaged file found is in its Problems().
SettingsStore* OpenSettingsFile();

// A number that is absent or not decimal reads as `def`.
long ReadNumber(const wxConfigBase& store, const wxString& key, long def);
bool ReadFlag(const wxConfigBase& store, const wxString& key, bool def);  // set when the stored number is not 0
// Environment references expanded.
wxString ReadText(const wxConfigBase& store, const wxString& key, const wxString& def);

void WriteNumber(wxConfigBase& store, const wxString& key, long value);
void WriteFlag(wxConfigBase& store, const wxString& key, bool value);  // 1 or 0
// Stored so that ReadText gives `value` back exactly: a "$" is escaped, not expanded.
void WriteText(wxConfigBase& store, const wxString& key, const wxString& value);

// Whether the options of group `groupPath` cannot be trusted (see SettingsStore::IsHeld); never
// for a store that is no SettingsStore.
bool IsGroupHeld(const wxConfigBase& store, const wxString& groupPath);
