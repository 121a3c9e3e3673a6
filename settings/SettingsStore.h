// The settings store over Brisvane.ini: the framework's INI store, read from text that
// IniCleaning made safe, and written back only through a temporary file renamed over the
// old one. What the reading found is kept for the caller to report once.
#pragma once

#include "settings/IniCleaning.h"

#include <wx/arrstr.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <string>
#include <vector>

// Holds the text the store is read from until the store has been built from it.
struct IniInput {
    explicit IniInput(const wxString& text) : input(text) {}
    wxStringInputStream input;
};

class SettingsStore : private IniInput, public wxFileConfig {
public:
    // Reads the file at `filePath` (absolute). A missing file gives an empty store; a file
    // that cannot be read gives an empty store that refuses to save over it.
    static SettingsStore* Open(const wxString& filePath);
    // A store read from `bytes` as if they were the content of the file at `filePath`.
    static SettingsStore* FromBytes(const wxString& filePath, std::string bytes);
    ~SettingsStore() override;

    // The file's content as the store would write it now (UTF-8); false when some text has
    // no UTF-8 form, and then nothing may be written.
    bool SavedBytes(std::string& bytes);
    // Writes the file when its text has changed; false (and SaveError) when that failed.
    bool Flush(bool currentOnly = false) override;
    // Hides the framework's own switch: saving at destruction is done here.
    void DisableAutoSave() { m_autoSave = false; }

    const wxString& FilePath() const { return m_filePath; }
    // Sentences about what reading found and changed, in the order of the file.
    const wxArrayString& Problems() const { return m_problems; }
    // Whether the options of group `groupPath` ("/a/b") or of a group above it were found
    // twice, so that clearing must wait until the file is mended.
    bool IsHeld(const wxString& groupPath) const;
    // Why the last Flush failed.
    const wxString& SaveError() const { return m_saveError; }

protected:
    // A value whose environment references are broken ("$(HOME") reads as it stands, where
    // the framework would complain at every read and keep a mangled text.
    bool DoReadString(const wxString& key, wxString* value) const override;

private:
    SettingsStore(const wxString& filePath, std::string fileBytes, CleanIni clean, bool readable);
    static SettingsStore* Build(const wxString& filePath, std::string bytes, int readError);

    wxString m_filePath;
    std::string m_fileBytes;  // the file as last read or written
    bool m_readable = true;
    bool m_autoSave = true;
    wxArrayString m_problems;
    std::vector<wxString> m_held;
    wxString m_saveError;
};

// Tells what reading `store`'s file found, as one warning to the active log (standard error
// in once mode, one message box in a window); nothing when the file read cleanly.
void ReportSettingsProblems(const SettingsStore& store);
