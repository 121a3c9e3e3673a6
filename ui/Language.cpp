#include "ui/Language.h"

#include "app/Globals.h"

#include <wx/intl.h>
#include <wx/uilocale.h>

#include <cstdlib>

bool IsSimplifiedChineseLocaleName(const wxString& name)
{
    // language "zh", territory "CN", then the end or an encoding or modifier
    if (!name.StartsWith("zh_CN"))
        return false;
    const wxString rest = name.Mid(5);
    return rest.empty() || rest[0] == '.' || rest[0] == '@';
}

int DetectUiLanguage()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) {
            if (IsSimplifiedChineseLocaleName(wxString::FromUTF8(value)))
                return wxLANGUAGE_CHINESE_SIMPLIFIED;
            break;
        }
    }
    // Any other language: the system's own answer, but never Simplified Chinese, which
    // only the rule above may choose (zh_SG, for one, gets English texts).
    const int system = wxUILocale::GetSystemLanguage();
    return system == wxLANGUAGE_CHINESE_SIMPLIFIED ? int(wxLANGUAGE_ENGLISH) : system;
}

bool IsChineseUi()
{
    return uiLanguage == wxLANGUAGE_CHINESE_SIMPLIFIED;
}
