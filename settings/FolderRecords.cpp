#include "settings/FolderRecords.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "text/Texts.h"

#include <wx/config.h>

#include <algorithm>

namespace {

// Restores the store's current group when it goes out of scope.
class KeepConfigPath {
public:
    KeepConfigPath() : m_path(wxConfigBase::Get()->GetPath()) {}
    ~KeepConfigPath() { wxConfigBase::Get()->SetPath(m_path); }

private:
    wxString m_path;
};

wxString BackupParentPath(const wxString& sourceGroupPath)
{
    return sourceGroupPath + "/" + keys::BackupFolders;
}

}  // namespace

wxString NthBackupGroup(int backup, const wxString& parentPath)
{
    wxConfigBase* config = wxConfigBase::Get();
    KeepConfigPath keep;
    config->SetPath(parentPath);
    wxString name;
    long cookie = 0;
    int count = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie)) {
        if (name.empty())
            continue;
        if (count == backup)
            return name;
        ++count;
    }
    return wxString();
}

wxString FolderRecords::SourceGroupPath(int source) const
{
    const wxString name = m_sources.Name(source);
    if (name.empty())
        return wxString();
    return wxString(keys::WorkingFolders) + "/" + name;
}

int FolderRecords::CountBackupFolders(int source) const
{
    const wxString group = SourceGroupPath(source);
    if (group.empty())
        return 0;
    wxConfigBase* config = wxConfigBase::Get();
    const wxString parent = BackupParentPath(group);
    if (!config->HasGroup(parent))
        return 0;
    config->SetPath(parent);
    return int(config->GetNumberOfGroups(false));
}

bool FolderRecords::IsTaskHeld(int source, int backup) const
{
    wxString key;
    return MakeTaskKey(source, backup, keys::Path, key) && IsGroupHeld(key.BeforeLast('/'));
}

bool FolderRecords::MakeTaskKey(int source, int backup, const wxString& name, wxString& key) const
{
    const wxString group = SourceGroupPath(source);
    if (group.empty())
        return false;
    if (backup < 0 || backup >= CountBackupFolders(source))
        return false;
    const wxString parent = BackupParentPath(group);
    key = parent + "/" + NthBackupGroup(backup, parent) + "/" + name;
    return true;
}

long FolderRecords::AccessSelectedSource(bool write, long value)
{
    if (write) {
        WriteNumber(keys::IndexWorkingFolder, value);
        return value;
    }
    return ReadNumber(keys::IndexWorkingFolder, value);
}

long FolderRecords::AccessSelectedBackup(int source, bool write, long value)
{
    const wxString group = SourceGroupPath(source);
    if (group.empty())
        return value;
    const wxString key = group + "/" + keys::IndexBackupFolder;
    if (write) {
        WriteNumber(key, value);
        return value;
    }
    return ReadNumber(key, value);
}

bool FolderRecords::AccessSourceDisabled(int source, bool show, bool write, bool value)
{
    const wxString group = SourceGroupPath(source);
    if (!group.empty()) {
        const wxString key = group + "/" + keys::Disabled;
        if (write)
            WriteFlag(key, value);
        else
            value = ReadFlag(key, value);
    }
    if (show && m_view)
        m_view->ShowFlag(OptionControl::SourceDisabled, value);
    return value;
}

wxString FolderRecords::AccessSourcePath(int source, bool show, bool write, const wxString& value)
{
    wxString result = value;
    if (write)
        result.Trim(true);
    const wxString group = SourceGroupPath(source);
    if (!group.empty()) {
        const wxString key = group + "/" + keys::Path;
        if (write && !result.empty())
            WriteText(key, result);
        else
            result = ReadText(key, result);  // an empty path is never stored
    }
    if (show && m_view)
        m_view->ShowSourcePath(source, result);
    return result;
}

bool FolderRecords::TaskFlag(int source, int backup, const char* name, OptionControl control,
                             bool show, bool write, bool value)
{
    wxString key;
    if (MakeTaskKey(source, backup, name, key)) {
        if (write)
            WriteFlag(key, value);
        else
            value = ReadFlag(key, value);
    }
    if (show && m_view)
        m_view->ShowFlag(control, value);
    return value;
}

long FolderRecords::TaskNumber(int source, int backup, const char* name, OptionControl control,
                               bool show, bool write, long value)
{
    wxString key;
    if (MakeTaskKey(source, backup, name, key)) {
        if (write)
            WriteNumber(key, value);
        else
            value = ReadNumber(key, value);
    }
    if (show && m_view)
        m_view->ShowText(control, wxString::Format("%ld", value));  // long is 64-bit here: no truncation
    return value;
}

bool FolderRecords::AccessWhenStart(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::WhenStart, OptionControl::WhenStart, show, write, value);
}

bool FolderRecords::AccessWhenExit(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::WhenExit, OptionControl::WhenExit, show, write, value);
}

bool FolderRecords::AccessEvery(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::Every, OptionControl::Every, show, write, value);
}

long FolderRecords::AccessEveryMinutes(int s, int b, bool show, bool write, long value)
{
    if (write)
        value = std::max(value, 1L);
    return TaskNumber(s, b, keys::EveryMinutes, OptionControl::EveryMinutes, show, write, value);
}

bool FolderRecords::AccessExclude(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::Exclude, OptionControl::Exclude, show, write, value);
}

wxString FolderRecords::AccessExcludeText(int s, int b, bool show, bool write, const wxString& value)
{
    wxString result = value;
    wxString key;
    if (MakeTaskKey(s, b, keys::ExcludeText, key)) {
        if (write) {
            WriteText(key, result);
        } else {
            result = ReadText(key, result);
        }
    }
    if (show && m_view)
        m_view->ShowText(OptionControl::ExcludeText, result);
    return result;
}

bool FolderRecords::AccessClear(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::Clear, OptionControl::Clear, show, write, value);
}

long FolderRecords::AccessClearDays(int s, int b, bool show, bool write, long value)
{
    if (write)
        value = std::max(value, 0L);
    return TaskNumber(s, b, keys::ClearDays, OptionControl::ClearDays, show, write, value);
}

bool FolderRecords::AccessQuiet(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::Quiet, OptionControl::Quiet, show, write, value);
}

bool FolderRecords::AccessIgnoreFileTime(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::IgnoreFileTime, OptionControl::IgnoreFileTime, show, write, value);
}

bool FolderRecords::AccessBackupDisabled(int s, int b, bool show, bool write, bool value)
{
    return TaskFlag(s, b, keys::Disabled, OptionControl::BackupDisabled, show, write, value);
}

wxString FolderRecords::AccessBackupPath(int s, int b, bool show, bool write, const wxString& value)
{
    if (write && value.empty())
        return wxString();
    wxString result = value;
    wxString key;
    if (MakeTaskKey(s, b, keys::Path, key)) {
        if (write)
            WriteText(key, result);
        else
            result = ReadText(key, result);
    }
    if (show && m_view)
        m_view->ShowBackupPath(b, result);
    return result;
}

wxString FolderRecords::StatusText(int s, int b, bool show, bool write, const wxString& text)
{
    wxString result = text.empty() ? Greeting() : text;
    wxString key;
    if (MakeTaskKey(s, b, keys::StatusTextKey, key)) {
        if (write)
            WriteText(key, result);
        else
            result = ReadText(key, result);
    }
    if (show && m_view)
        m_view->ShowStatus(result);
    return result;
}
