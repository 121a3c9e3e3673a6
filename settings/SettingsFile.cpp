#include "settings/SettingsFile.h"

#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <wx/config.h>
#include <wx/filefn.h>

SettingsStore* OpenSettingsFile()
{
    wxString folder = wxGetCwd();
    if (folder.EndsWith("/"))
        folder.RemoveLast();
    return SettingsStore::Open(folder + "/" + keys::FileName);
}

long ReadNumber(const wxString& key, long def)
{
    long value = def;
    wxConfigBase::Get()->Read(key, &value, def);
    return value;
}

bool ReadFlag(const wxString& key, bool def)
{
    return ReadNumber(key, def ? 1 : 0) != 0;
}

wxString ReadText(const wxString& key, const wxString& def)
{
    return wxConfigBase::Get()->Read(key, def);
}

void WriteNumber(const wxString& key, long value)
{
    wxConfigBase::Get()->Write(key, value);
}

void WriteFlag(const wxString& key, bool value)
{
    WriteNumber(key, value ? 1 : 0);
}

void WriteText(const wxString& key, const wxString& value)
{
    // Reading expands "$NAME", and the last of the backslashes before a "$" or "%" only says
    // that the character is meant as it stands: each "$", and each "%" after a backslash, gets
    // one backslash more.
    wxString stored;
    for (size_t i = 0; i < value.length(); ++i) {
        const wxUniChar c = value[i];
        if (c == '$' || (c == '%' && i > 0 && value[i - 1] == '\\'))
            stored += '\\';
        stored += c;
    }
    wxConfigBase::Get()->Write(key, stored);
}

bool IsGroupHeld(const wxString& groupPath)
{
    const auto* store = dynamic_cast<const SettingsStore*>(wxConfigBase::Get(false));
    return store && store->IsHeld(groupPath);
}
