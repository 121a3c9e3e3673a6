// What the desktop notification at the end of a run says.
#include "app/Globals.h"
#include "app/RunNotice.h"

#include <wx/intl.h>

#include <gtest/gtest.h>

namespace {

TEST(RunNoticeTest, NamesTheTasksThatWentWrong)
{
    struct Case {
        const char* name;
        std::vector<TaskOutcome> outcomes;
        const char* expected;  // null: no notification
    };
    const Case cases[] = {
        {"no tasks ran", {}, nullptr},
        {"all went well", {{"/mnt/b/docs", 0, false, false}, {"/mnt/b/music", 0, false, true}}, nullptr},
        {"errors counted", {{"/mnt/b/docs", 3, false, false}, {"/mnt/b/music", 0, false, false}},
         "/mnt/b/docs: 3 errors"},
        {"errors of a task with No warnings are not told", {{"/mnt/b/docs", 3, false, true}}, nullptr},
        {"a missing source is told even with No warnings",
         {{"/mnt/b/docs", 0, true, true}, {"/mnt/b/pics", 1, false, false}},
         "/mnt/b/docs: source folder empty or missing\n/mnt/b/pics: 1 errors"},
    };
    uiLanguage = wxLANGUAGE_ENGLISH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<wxString> text = RunNoticeText(c.outcomes);
        if (!c.expected) {
            EXPECT_FALSE(text.has_value()) << text->ToStdString();
            continue;
        }
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->ToStdString(), c.expected);
    }
}

TEST(RunNoticeTest, SpeaksChinese)
{
    uiLanguage = wxLANGUAGE_CHINESE_SIMPLIFIED;
    const std::optional<wxString> text =
        RunNoticeText({{"/mnt/b/docs", 0, true, false}, {"/mnt/b/pics", 2, false, false}});
    uiLanguage = wxLANGUAGE_ENGLISH;
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->utf8_string(), "/mnt/b/docs: 源目录为空或不存在\n/mnt/b/pics: 出错2");
}

}  // namespace
