/*
 * Holds an ini file as a tree of groups and serves the toolkit's config interface from it. Open
 * and FromBytes meet in Build, which has the bytes cleaned before the constructor hands the lines
 * to m_document. Keys and paths are split against m_path by PathParts, then looked up with
 * FindGroup or, for writes and SetPath, made with MakeGroup. m_current points into m_document and
 * must name the same group as m_path, so deletions end in KeepPathValid. Flush compares the text
 * with m_fileBytes and replaces the file only when they differ.
 */
#include "settings/SettingsStore.h"

#include "base/PathBytes.h"
#include "settings/FileReplacement.h"
#include "settings/RelativePaths.h"
#include "text/SettingsTexts.h"

#include <wx/base64.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdio>

namespace {

// Collects what the framework logs while it reads, so it is reported with the rest.
class LogCollector : public wxLog {
public:
    // m_previous is declared after messages, so the array already exists when this object becomes
    // the active log. Collectors must end in reverse order of their creation, or an older target
    // is put back too early.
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
    // fread gives 0 both at the end of the file and on a failure, and only ferror tells them
    // apart. EIO stands in when errno is 0, so that a failed read never counts as a good one.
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
    // The expanded text is dropped: only whether the expansion logged something matters here.
    wxExpandEnvVars(value);
    return collector.messages.empty();
}

// `value` with "$" and "%" escaped, so that expanding it gives `value` again.
wxString Literal(const wxString& value)
{
    // "$(HOME" becomes "\$(HOME", and the later expansion takes the backslash away again.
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
    // A missing file counts as readable: there is nothing to lose, so a later Flush may create it.
    // After any other error the store stays empty and Flush refuses to write.
    const bool readable = error == 0 || error == ENOENT;
    CleanIni clean = readable ? CleanIniBytes(bytes) : CleanIni();
    if (!readable)
        clean.problems.push_back(SettingsNotRead(filePath, wxSysErrorMsgStr(error)));
    return new SettingsStore(filePath, std::move(bytes), std::move(clean), readable);
}

// m_fileBytes keeps the file's own bytes beside the cleaned lines, so a repair made by cleaning
// shows up as a difference and is written by the next Flush.
SettingsStore::SettingsStore(const wxString& filePath, std::string fileBytes, CleanIni clean, bool readable)
    : m_document(std::move(clean.lines)),
      m_current(&m_document.Root()),
      m_filePath(filePath),
      m_fileBytes(std::move(fileBytes)),
      m_readable(readable),
      m_problems(clean.problems),
      m_held(std::move(clean.heldGroups))
{
    // This goes through the store's own config interface, so it must come after every member is
    // set. For "/home/u/Brisvane.ini" the folder is "/home/u".
    ResolveRelativeFolderPaths(*this, m_filePath.BeforeLast('/'));
}

SettingsStore::~SettingsStore()
{
    // The result is dropped here, so a caller that has to know whether saving worked calls Flush
    // itself before deleting the store.
    if (m_autoSave)
        Flush();
}

bool SettingsStore::SavedBytes(std::string& bytes)
{
    bytes.clear();
    for (const wxString& line : m_document.Lines()) {
        const wxScopedCharBuffer utf8 = line.utf8_str();
        // An empty conversion of a line that is not empty means that it failed. `bytes` then holds
        // only the lines before it and must not be used.
        if (utf8.length() == 0 && !line.empty())
            return false;
        bytes.append(utf8.data(), utf8.length());
        bytes += '\n';
    }
    // Done on the finished text, since a byte order mark counts only at the very start of a file.
    ProtectLeadingByteOrderMark(bytes);
    return true;
}

// The argument is ignored: the whole document is written each time. m_fileBytes changes only after
// a successful replacement, so a failed save is tried again at the next call.
bool SettingsStore::Flush(bool)
{
    std::string bytes;
    if (!SavedBytes(bytes)) {
        m_saveError = wxSysErrorMsgStr(EILSEQ);
        return false;
    }
    // An empty store over a missing file ends here too, and no file is made. Without the
    // m_readable test, an empty store over an unreadable file could match its empty bytes and
    // report success.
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
    m_fileBytes = std::move(bytes);
    m_saveError.clear();
    return true;
}

// ---- paths

namespace {

// `path` ("/a/b", "a/b", with "." and "..") as the names of its groups from the top, taken
// from `current` when it is relative.
std::vector<wxString> PathParts(const wxString& current, const wxString& path)
{
    // With `current` "/a/b" and `path` "../c/./d" the full text is "/a/b/../c/./d", which gives
    // "a", "c", "d". Doubled and trailing slashes give empty parts, which are skipped, and ".." at
    // the top stays at the top.
    const wxString full = path.StartsWith("/") ? path : current + "/" + path;
    std::vector<wxString> parts;
    for (size_t from = 0; from < full.length();) {
        size_t slash = full.find('/', from);
        if (slash == wxString::npos)
            slash = full.length();
        const wxString part = full.substr(from, slash - from);
        // Moved on before the checks below, because their `continue` would otherwise meet the same
        // part forever.
        from = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

wxString JoinPath(const std::vector<wxString>& parts)
{
    wxString path;
    for (const wxString& part : parts)
        path += "/" + part;
    return path;
}

}  // namespace

IniGroup* SettingsStore::FindGroup(const std::vector<wxString>& parts) const
{
    // One lookup serves both readers and writers, hence the cast. Const methods must not change
    // the group they get. An empty list gives the root.
    IniGroup* group = const_cast<IniGroup*>(&m_document.Root());
    for (const wxString& part : parts) {
        group = group->FindGroup(part);
        if (!group)
            return nullptr;
    }
    return group;
}

IniGroup& SettingsStore::MakeGroup(const std::vector<wxString>& parts)
{
    IniGroup* group = &m_document.Root();
    for (const wxString& part : parts)
        group = &m_document.MakeGroup(*group, part);
    return *group;
}

std::vector<wxString> SettingsStore::KeyGroup(const wxString& key, wxString& name) const
{
    const size_t slash = key.rfind('/');
    if (slash == wxString::npos) {
        name = key;
        return PathParts(m_path, wxString());
    }
    name = key.substr(slash + 1);
    // "/global/elapsed" gives the group "/global" and the name "elapsed". For "/elapsed" the text
    // before the slash is empty, which PathParts would take as the current group, so "/" is passed
    // instead. A key ending in "/" leaves an empty name.
    return PathParts(m_path, slash == 0 ? wxString("/") : key.substr(0, slash));
}

void SettingsStore::SetPath(const wxString& path)
{
    // An empty path is the top, as in the toolkit's stores.
    const std::vector<wxString> parts = PathParts(m_path, path.empty() ? wxString("/") : path);
    // Groups missing on the way are made in memory, so m_current has a group to point to even for
    // a new path.
    m_current = &MakeGroup(parts);
    m_path = JoinPath(parts);
}

void SettingsStore::KeepPathValid()
{
    std::vector<wxString> parts = PathParts(wxString(), m_path);
    // If "/a/b" was deleted while m_path is "/a/b/c", the parts shrink to "a". The empty list
    // finds the root, so m_current is never null. Until this has run, m_current may point to a
    // deleted group.
    while (!parts.empty() && !FindGroup(parts))
        parts.pop_back();
    m_current = FindGroup(parts);
    m_path = JoinPath(parts);
}

// ---- enumeration and tests

bool SettingsStore::GetFirstGroup(wxString& name, long& index) const
{
    index = 0;
    return GetNextGroup(name, index);
}

bool SettingsStore::GetNextGroup(wxString& name, long& index) const
{
    // `index` is the position of the next group, so adding or deleting groups during an
    // enumeration can skip or repeat some. The sign is tested before the cast, which would turn -1
    // into a huge number.
    if (index < 0 || size_t(index) >= m_current->GroupCount())
        return false;
    name = m_current->GroupAt(size_t(index++)).Name();
    return true;
}

bool SettingsStore::GetFirstEntry(wxString& name, long& index) const
{
    index = 0;
    return GetNextEntry(name, index);
}

bool SettingsStore::GetNextEntry(wxString& name, long& index) const
{
    if (index < 0 || size_t(index) >= m_current->EntryCount())
        return false;
    name = m_current->EntryNameAt(size_t(index++));
    return true;
}

namespace {

size_t CountBelow(const IniGroup& group, bool entries)
{
    // The starting group itself is not counted: 2 entries here and 3 in a subgroup make 5 entries
    // and 1 group.
    size_t count = entries ? group.EntryCount() : group.GroupCount();
    for (size_t n = 0; n < group.GroupCount(); ++n)
        count += CountBelow(group.GroupAt(n), entries);
    return count;
}

}  // namespace

size_t SettingsStore::GetNumberOfEntries(bool recursive) const
{
    return recursive ? CountBelow(*m_current, true) : m_current->EntryCount();
}

size_t SettingsStore::GetNumberOfGroups(bool recursive) const
{
    return recursive ? CountBelow(*m_current, false) : m_current->GroupCount();
}

bool SettingsStore::HasGroup(const wxString& path) const
{
    return !path.empty() && FindGroup(PathParts(m_path, path)) != nullptr;
}

bool SettingsStore::HasEntry(const wxString& key) const
{
    wxString name;
    const IniGroup* group = FindGroup(KeyGroup(key, name));
    return group && group->FindValue(name);
}

// ---- values

bool SettingsStore::DoReadString(const wxString& key, wxString* value) const
{
    wxString name;
    const IniGroup* group = FindGroup(KeyGroup(key, name));
    const wxString* stored = group ? group->FindValue(name) : nullptr;
    if (!stored)
        return false;
    *value = *stored;
    // The framework expands the value after this returns, so a broken reference is escaped to come
    // out unchanged. With expansion switched off the added backslashes would stay in the text,
    // hence the first test.
    if (IsExpandingEnvVars() && !ExpandsCleanly(*value))
        *value = Literal(*value);
    return true;
}

bool SettingsStore::DoReadLong(const wxString& key, long* value) const
{
    wxString text;
    // Read, unlike DoReadString, also expands environment references. "12 " reads as 12, while
    // "12x" fails and leaves the caller with its default.
    if (!Read(key, &text))
        return false;
    return text.Trim().ToLong(value);  // spaces after a number do not hide it
}

bool SettingsStore::DoReadBinary(const wxString& key, wxMemoryBuffer* buffer) const
{
    wxString text;
    if (!Read(key, &text))
        return false;
    *buffer = wxBase64Decode(text);
    return true;
}

bool SettingsStore::DoWriteString(const wxString& key, const wxString& value)
{
    wxString name;
    const std::vector<wxString> parts = KeyGroup(key, name);
    if (name.empty()) {
        // An empty name stands for the group itself: writing it makes the group's header.
        m_document.ShowGroup(MakeGroup(parts));
        return value.empty();
    }
    if (name.StartsWith("!"))
        return false;  // a key the format would read as locked against changes
    // The group is made only now, so that a refused key leaves no new group behind.
    m_document.SetValue(MakeGroup(parts), name, value);
    return true;
}

bool SettingsStore::DoWriteLong(const wxString& key, long value)
{
    return Write(key, wxString::Format("%ld", value));
}

bool SettingsStore::DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer)
{
    return Write(key, wxBase64Encode(buffer));
}

// ---- changes of names

bool SettingsStore::RenameEntry(const wxString& oldName, const wxString& newName)
{
    return m_document.RenameEntry(*m_current, oldName, newName);
}

bool SettingsStore::RenameGroup(const wxString& oldName, const wxString& newName)
{
    return m_document.RenameGroup(*m_current, oldName, newName);
}

bool SettingsStore::DeleteEntry(const wxString& key, bool groupIfEmptyAlso)
{
    wxString name;
    IniGroup* group = FindGroup(KeyGroup(key, name));
    if (!group || !m_document.DeleteEntry(*group, name))
        return false;
    // Only the entry's own group can go: a parent that becomes empty by this stays. The root has
    // no parent and is kept.
    if (groupIfEmptyAlso && group->IsEmpty() && group->Parent()) {
        // A copy, because the group that owns the name is destroyed during the call.
        const wxString emptied = group->Name();
        m_document.DeleteGroup(*group->Parent(), emptied);
    }
    KeepPathValid();
    return true;
}

bool SettingsStore::DeleteGroup(const wxString& path)
{
    std::vector<wxString> parts = PathParts(m_path, path);
    // The top cannot be deleted this way; DeleteAll empties it. An empty path means the current
    // group, and afterwards the parent is current.
    if (parts.empty())
        return false;
    const wxString name = parts.back();
    parts.pop_back();
    IniGroup* parent = FindGroup(parts);
    if (!parent || !m_document.DeleteGroup(*parent, name))
        return false;
    KeepPathValid();
    return true;
}

bool SettingsStore::DeleteAll()
{
    // Only the memory is emptied; the file keeps its content until a Flush.
    m_document.Clear();
    KeepPathValid();
    return true;
}

bool SettingsStore::IsHeld(const wxString& groupPath) const
{
    const wxString key = HeldGroupKey(groupPath);
    for (const wxString& held : m_held) {
        // The added slash makes "/a/b" hold "/a/b/c" but not "/a/bc".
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
    // The text goes in as an argument, since a "%" in a path would be taken as a format in the
    // first place.
    wxLogWarning("%s", text);
}
