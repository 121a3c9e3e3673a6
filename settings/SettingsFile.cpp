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

long ReadNumber(const wxConfigBase& store, const wxString& key, long def)
{
    long value = def;
    store.Read(key, &value, def);
    return value;
}

bool ReadFlag(const wxConfigBase& store, const wxString& key, bool def)
{
    return ReadNumber(store, key, def ? 1 : 0) != 0;
}

wxString ReadText(const wxConfigBase& store, const wxString& key, const wxString& def)
{
    return store.Read(key, def);
}

void WriteNumber(wxConfigBase& store, const wxString& key, long value)
{
    store.Write(key, value);
}

void WriteFlag(wxConfigBase& store, const wxString& key, bool value)
{
    WriteNumber(store, key, value ? 1 : 0);
}

void WriteText(wxConfigBase& store, const wxString& key, const wxString& value)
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
    store.Write(key, stored);
}

bool IsGroupHeld(const wxConfigBase& store, const wxString& groupPath)
{
    const auto* settings = dynamic_cast<const SettingsStore*>(&store);
    return settings && settings->IsHeld(groupPath);
}
