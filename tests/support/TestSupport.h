// Shared helpers of the test suites: scratch folders, a settings file per test, bounded waits.
#pragma once

#include "settings/SettingsStore.h"

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

// Test failures show texts as text, not as lists of characters.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}


// A fresh folder below the build tree (not below /tmp, whose paths the default masks
// exclude), removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const wxString& Path() const { return m_path; }
    // Path() + "/" + relative
    wxString operator/(const wxString& relative) const { return m_path + "/" + relative; }

private:
    wxString m_path;
};

// Owns a settings store over Brisvane.ini in `dir` (the working directory is switched there
// for the lifetime of the object) and deletes it (writing the file) at the end.
class ScopedSettings {
public:
    explicit ScopedSettings(const wxString& dir);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    // Writes the file now and opens it again, as a restart of the program would: what held
    // the store before must not use it any more.
    void Reopen();
    SettingsStore& Store() const { return *m_config; }
    wxString FilePath() const;

private:
    wxString m_dir;
    wxString m_previousDir;
    SettingsStore* m_config = nullptr;
};

// Writes `content` (raw bytes) to `path`, creating missing parent folders.
void WriteFile(const wxString& path, const std::string& content);
std::string ReadFile(const wxString& path);
bool PathExists(const wxString& path);  // lstat: links count as present
// Sets the modification time of `path` to `secondsAgo` before now (whole seconds).
void SetAge(const wxString& path, long secondsAgo);

// Calls `done` repeatedly, letting the window handle events in between, until it is true
// or `limit` has passed. Returns its last answer.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30));
