#include "text/Language.h"

#include <wx/intl.h>
#include <wx/uilocale.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> g_uiLanguage{wxLANGUAGE_ENGLISH};

}  // namespace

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

int UiLanguage()
{
    return g_uiLanguage.load(std::memory_order_relaxed);
}

void SetUiLanguage(int language)
{
    g_uiLanguage.store(language, std::memory_order_relaxed);
}

bool IsChineseUi()
{
    return UiLanguage() == wxLANGUAGE_CHINESE_SIMPLIFIED;
}
