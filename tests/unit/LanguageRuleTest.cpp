// Which language the interface speaks, from the locale variables, whether or not the locale
// is installed (this machine has only C and POSIX).
#include "text/Language.h"

#include <wx/intl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets the three locale variables for one case and puts the old values back afterwards.
class LocaleVariables {
public:
    LocaleVariables(const char* lcAll, const char* lcMessages, const char* lang)
    {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }
    ~LocaleVariables()
    {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(LanguageRule, SimplifiedChineseOnlyForChinaTerritory)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool chinese;
    };
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", true},
        {nullptr, nullptr, "zh_CN.GB18030", true},
        {nullptr, nullptr, "zh_CN", true},
        {nullptr, nullptr, "zh_CN@stroke", true},
        {nullptr, nullptr, "zh_TW.UTF-8", false},
        {nullptr, nullptr, "zh_HK.UTF-8", false},
        {nullptr, nullptr, "zh_SG", false},
        {nullptr, nullptr, "zh_CNX", false},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
        // The first non-empty of LC_ALL, LC_MESSAGES and LANG decides.
        {"en_US.UTF-8", nullptr, "zh_CN.UTF-8", false},
        {"zh_CN.UTF-8", nullptr, "en_US.UTF-8", true},
        {"", "zh_CN.UTF-8", "en_US.UTF-8", true},
        {"", "", "zh_CN.UTF-8", true},
        {nullptr, "C", "zh_CN.UTF-8", false},
    };
    for (const Case& c : cases) {
        LocaleVariables env(c.lcAll, c.lcMessages, c.lang);
        const int language = DetectUiLanguage();
        EXPECT_EQ(language == wxLANGUAGE_CHINESE_SIMPLIFIED, c.chinese)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)") << " LC_MESSAGES="
            << (c.lcMessages ? c.lcMessages : "(unset)") << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

}  // namespace
