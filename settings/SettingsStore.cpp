/*
 * Turns the bytes of an INI file into a live store and the store back into bytes. Open and
 * FromBytes meet in Build, which cleans the bytes, constructs the store and joins the cleaning's
 * problems with the framework's messages. Flush renders the store through SavedBytes, compares the
 * result with the bytes last read or written, and replaces the file only on a difference. Build
 * also settles whether the file could be read, which decides for the store's whole life whether
 * Flush may write.
 */
#include "settings/SettingsStore.h"

#include "base/PathBytes.h"
#include "settings/FileReplacement.h"
#include "settings/RelativePaths.h"
#include "text/SettingsTexts.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdio>

namespace {

// Collects what the framework logs while it reads, so it is reported with the rest.
class LogCollector : public wxLog {
public:
    LogCollector() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCollector() override { wxLog::SetActiveTarget(m_previous); }
    wxArrayString messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { messages.push_back(text); }

private:
    wxLog* m_previous;
};

// The file's bytes; `error` is 0, or why it could not be read (ENOENT: there is none).
std::string ReadBytes(const std::string& path, int& error)
{
    error = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = errno;
        return std::string();
    }
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, n);
    // fread gives 0 both at the end and on failure. The error is taken before fclose can change
    // errno, and EIO stands in for an errno of 0, so that a half-read file is not taken for a
    // complete one.
    if (std::ferror(file))
        error = errno ? errno : EIO;
    std::fclose(file);
    return bytes;
}

// Whether expanding the environment references in `value` goes without a complaint.
bool ExpandsCleanly(const wxString& value)
{
    if (value.find_first_of("$%\\") == wxString::npos)
        return true;
    LogCollector collector;
    wxExpandEnvVars(value);
    return collector.messages.empty();
}

// `value` with "$" and "%" escaped, so that expanding it gives `value` again.
wxString Literal(const wxString& value)
{
    wxString literal;
    for (wxUniChar c : value) {
        if (c == '$' || c == '%')
            literal += '\\';
        literal += c;
    }
    return literal;
}

}  // namespace

SettingsStore* SettingsStore::Open(const wxString& filePath)
{
    int error = 0;
    std::string bytes = ReadBytes(PathToBytes(filePath), error);
    return Build(filePath, std::move(bytes), error);
}

SettingsStore* SettingsStore::FromBytes(const wxString& filePath, std::string bytes)
{
    return Build(filePath, std::move(bytes), 0);
}

SettingsStore* SettingsStore::Build(const wxString& filePath, std::string bytes, int error)
{
    // A missing file counts as read with no bytes, so a later save may create it.
    const bool readable = error == 0 || error == ENOENT;
    CleanIni clean = readable ? CleanIniBytes(bytes) : CleanIni();
    if (!readable)
        clean.problems.push_back(SettingsNotRead(filePath, wxSysErrorMsgStr(error)));
    SettingsStore* store = nullptr;
    wxArrayString frameworkMessages;
    {
        // The framework parses the text and the paths are resolved inside the constructor, so the
        // collector has to be in force around it.
        LogCollector collector;
        store = new SettingsStore(filePath, std::move(bytes), std::move(clean), readable);
        frameworkMessages = collector.messages;
    }
    for (const wxString& message : frameworkMessages)
        store->m_problems.push_back(message);
    return store;
}

// IniInput is the first base, so its stream exists when wxFileConfig reads from it. m_fileBytes
// keeps the bytes from before cleaning and path resolving, so a change made by either shows as a
// difference at the next Flush and is written.
SettingsStore::SettingsStore(const wxString& filePath, std::string fileBytes, CleanIni clean, bool readable)
    : IniInput(clean.text),
      wxFileConfig(input, wxConvUTF8),
      m_filePath(filePath),
      m_fileBytes(std::move(fileBytes)),
      m_readable(readable),
      m_problems(clean.problems),
      m_held(std::move(clean.heldGroups))
{
    SetRecordDefaults(false);
    ResolveRelativeFolderPaths(*this, m_filePath.BeforeLast('/'));
}

SettingsStore::~SettingsStore()
{
    // This must happen here: during the base destructor a call to Flush no longer reaches this
    // class.
    if (m_autoSave)
        Flush();
}

bool SettingsStore::SavedBytes(std::string& bytes)
{
    wxMemoryOutputStream out;
    const bool converted = Save(out, wxConvUTF8);
    bytes.assign(size_t(out.GetLength()), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    ProtectLeadingByteOrderMark(bytes);
    return converted;
}

bool SettingsStore::Flush(bool)
{
    std::string bytes;
    if (!SavedBytes(bytes)) {
        m_saveError = wxSysErrorMsgStr(EILSEQ);
        return false;
    }
    if (m_readable && bytes == m_fileBytes)
        return true;
    if (!m_readable) {
        // Never replace a file whose settings were not read: they would be lost.
        m_saveError = SettingsNotRead(m_filePath, wxString());
        return false;
    }
    const ReplaceResult result = ReplaceFileContent(PathToBytes(m_filePath), bytes);
    if (!result.ok) {
        m_saveError = wxSysErrorMsgStr(result.error);
        return false;
    }
    // Updated only after success, so a failed save is tried again at the next Flush.
    m_fileBytes = std::move(bytes);
    m_saveError.clear();
    return true;
}

bool SettingsStore::DoReadString(const wxString& key, wxString* value) const
{
    if (!wxFileConfig::DoReadString(key, value))
        return false;
    // The framework expands the value after this returns, so a broken reference is escaped to
    // survive that step: "$(HOME" is handed on as "\$(HOME" and comes out as "$(HOME".
    if (IsExpandingEnvVars() && !ExpandsCleanly(*value))
        *value = Literal(*value);
    return true;
}

bool SettingsStore::IsHeld(const wxString& groupPath) const
{
    const wxString key = HeldGroupKey(groupPath);
    for (const wxString& held : m_held) {
        // The added "/" lets "/a/b" hold "/a/b/c" but not "/a/bc".
        if (key == held || key.StartsWith(held + "/"))
            return true;
    }
    return false;
}

void ReportSettingsProblems(const SettingsStore& store)
{
    if (store.Problems().empty())
        return;
    wxString text = SettingsProblemsHeading(store.FilePath());
    for (const wxString& problem : store.Problems())
        text += "\n" + problem;
    // Passed as an argument, because a "%" in a path or problem would otherwise be read as a
    // format.
    wxLogWarning("%s", text);
}
