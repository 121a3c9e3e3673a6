// What the desktop notification at the end of a run says.
#include "runs/RunNotice.h"
#include "text/Language.h"

#include <wx/intl.h>

#include <gtest/gtest.h>

namespace {

// How one task of the run ended, and its "No warnings" switch.
struct Ended {
    const char* backupPath;
    int errors;
    // Told even when quiet is set, unlike a count of errors.
    bool listedNothing;
    bool quiet;
};

// A job with one source holding these tasks, and the report of a run that ran them all.
std::pair<engine::RunJob, engine::RunReport> RunOf(const std::vector<Ended>& tasks)
{
    engine::RunJob job;
    engine::RunReport report;
    engine::SourceSpec source;
    source.source = 0;
    source.sourcePath = "/home/ann";
    for (size_t i = 0; i < tasks.size(); ++i) {
        engine::TaskSpec task;
        task.source = 0;
        // The task and its result below get the same source and backup numbers, which is what ties
        // them together: the second entry is backup 1 in both.
        task.backup = int(i);
        task.backupPath = tasks[i].backupPath;
        task.quiet = tasks[i].quiet;
        source.tasks.push_back(task);
        engine::TaskResult result;
        result.source = 0;
        result.backup = int(i);
        result.counters.errors = tasks[i].errors;
        result.listedNothing = tasks[i].listedNothing;
        report.tasks.push_back(result);
    }
    // The source is copied into the job, so its tasks have to be complete by now.
    job.sources.push_back(source);
    return {job, report};
}

TEST(RunNoticeTest, NamesTheTasksThatWentWrong)
{
    struct Case {
        const char* name;
        std::vector<Ended> tasks;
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
    // The language is shared by the whole program, and the expected texts are English.
    SetUiLanguage(wxLANGUAGE_ENGLISH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [job, report] = RunOf(c.tasks);
        const std::optional<wxString> text = RunNoticeText(job, report);
        if (!c.expected) {
            // The text is only dereferenced when the check fails, which is when it has a value.
            EXPECT_FALSE(text.has_value()) << text->ToStdString();
            continue;
        }
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->ToStdString(), c.expected);
    }
}

TEST(RunNoticeTest, SpeaksChinese)
{
    SetUiLanguage(wxLANGUAGE_CHINESE_SIMPLIFIED);
    const auto [job, report] = RunOf({{"/mnt/b/docs", 0, true, false}, {"/mnt/b/pics", 2, false, false}});
    const std::optional<wxString> text = RunNoticeText(job, report);
    // Restored before the checks, since a failed ASSERT leaves the test at once and later tests
    // would then run in Chinese.
    SetUiLanguage(wxLANGUAGE_ENGLISH);
    ASSERT_TRUE(text.has_value());
    // Compared as UTF-8, so the Chinese text does not depend on the locale's own encoding.
    EXPECT_EQ(text->utf8_string(), "/mnt/b/docs: 源目录为空或不存在\n/mnt/b/pics: 出错2");
}

}  // namespace
