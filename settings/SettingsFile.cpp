#include "settings/SettingsFile.h"

#include "settings/SettingsKeys.h"

#include <wx/fileconf.h>

wxFileConfig* OpenSettingsFile()
{
    auto* config = new wxFileConfig("", "", keys::FileName, "",
                                    wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH);
    config->SetRecordDefaults(false);
    return config;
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
    wxConfigBase::Get()->Write(key, value);
}
