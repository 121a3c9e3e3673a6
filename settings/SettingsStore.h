// The settings store over Brisvane.ini: the file's lines as IniDocument holds them, read from
// what IniCleaning made of the bytes, and written back only through a temporary file renamed
// over the old one. What the reading found is kept for the caller to report once.
#pragma once

#include "settings/IniCleaning.h"
#include "settings/IniDocument.h"

#include <wx/arrstr.h>
#include <wx/config.h>

#include <string>
#include <vector>

class SettingsStore : public wxConfigBase {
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
    // Keeps the destructor from saving.
    void DisableAutoSave() { m_autoSave = false; }

    const wxString& FilePath() const { return m_filePath; }
    // Sentences about what reading found and changed, in the order of the file.
    const wxArrayString& Problems() const { return m_problems; }
    // Whether the options of group `groupPath` ("/a/b") or of a group above it were found
    // twice, so that clearing must wait until the file is mended.
    bool IsHeld(const wxString& groupPath) const;
    // Why the last Flush failed.
    const wxString& SaveError() const { return m_saveError; }

    // Paths are "/a/b" from the top or "a/b" from the current group, as the framework's
    // stores take them; names compare without regard to letter case.
    void SetPath(const wxString& path) override;
    const wxString& GetPath() const override { return m_path; }
    bool GetFirstGroup(wxString& name, long& index) const override;
    bool GetNextGroup(wxString& name, long& index) const override;
    bool GetFirstEntry(wxString& name, long& index) const override;
    bool GetNextEntry(wxString& name, long& index) const override;
    size_t GetNumberOfEntries(bool recursive = false) const override;
    size_t GetNumberOfGroups(bool recursive = false) const override;
    bool HasGroup(const wxString& path) const override;
    bool HasEntry(const wxString& key) const override;
    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool groupIfEmptyAlso = true) override;
    bool DeleteGroup(const wxString& path) override;
    bool DeleteAll() override;

protected:
    // A value whose environment references are broken ("$(HOME") reads as it stands, where
    // expanding would complain at every read and keep a mangled text.
    bool DoReadString(const wxString& key, wxString* value) const override;
    bool DoReadLong(const wxString& key, long* value) const override;
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* buffer) const override;
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer) override;

private:
    SettingsStore(const wxString& filePath, std::string fileBytes, CleanIni clean, bool readable);
    static SettingsStore* Build(const wxString& filePath, std::string bytes, int readError);

    // The group at `parts` below the top, nullptr when there is none; Make... makes it in memory.
    IniGroup* FindGroup(const std::vector<wxString>& parts) const;
    IniGroup& MakeGroup(const std::vector<wxString>& parts);
    // `key` split into the parts of its group's path and its last name.
    std::vector<wxString> KeyGroup(const wxString& key, wxString& name) const;
    // The current path once the group it named may be gone: the deepest group still there.
    void KeepPathValid();

    IniDocument m_document;
    wxString m_path;          // "" at the top, else "/a/b"
    IniGroup* m_current;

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
