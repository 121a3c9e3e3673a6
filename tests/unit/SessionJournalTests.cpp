// The journal of a run as the run's threads write it: every file event of several engine
// threads on a line of its own, names of any bytes read back exactly, failures (quiet ones
// too) with their reason, each task's summary after its lines, the run's start and end.
#include "JournalFields.h"
#include "TestSupport.h"

#include "base/PathBytes.h"
#include "runs/JournalNames.h"
#include "runs/SessionJournal.h"
#include "text/JournalTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

// The test plays a run by calling SessionJournal directly: several threads feed file events at
// once, then the main thread adds a failure, a task's result and the run's end. The file is read
// only after the journal is destroyed. Threads may interleave in any order, so their lines are
// compared as sorted lists, while the first line and the last three are checked by position.
std::string Word(const wxString& word)
{
    return PathToBytes(word);
}

TEST(SessionJournal, EveryThreadsEventsStandOnLinesOfTheirOwnAndNamesReadBackExactly)
{
    ScratchDir scratch;
    const std::string path = PathToBytes(scratch / "journal.log");
    engine::RunJob job;
    job.sources.push_back({0, "/src", {engine::TaskSpec{}}});
    job.sources[0].tasks[0].backupPath = "/b";
    job.sources[0].tasks[0].quiet = true;

    // Names a line break, a tab or bytes that are not UTF-8 could split or garble.
    const std::vector<std::string> oddNames = {"/b/two\nlines", "/b/tab\there", "/b/caf\xe9", "/b/\xff\xfe",
                                               "/b/back\\slash", "/b/照片.jpg"};
    constexpr int Threads = 4;
    constexpr int PerThread = 300;
    std::vector<std::string> fed;
    {
        SessionJournal journal(path, job, TriggerTimer);
        journal.RunStarted();
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&journal, &oddNames, t] {
                for (int n = 0; n < PerThread; ++n) {
                    engine::FileEvent event;
                    event.action = n % 2 ? engine::FileAction::Replaced : engine::FileAction::Versioned;
                    event.reason = engine::FileReason::SizeDiffers;
                    // Thread and number make each path unique, so a lost or doubled line shows up
                    // in the comparison. Thread 2 with n = 7 gives name 7 % 6 = 1, the one with
                    // the tab, ending in "/2-7", as a Replaced event.
                    event.path = oddNames[std::size_t(n) % oddNames.size()] + "/" + std::to_string(t) + "-" + std::to_string(n);
                    // Set for both actions, though only a Versioned line is expected to carry it,
                    // as a fourth field.
                    event.other = "/b/.brisvane-versions/x" + event.path;
                    journal.FileEvent(event);
                }
            });
        }
        // All threads must be done before the failure is written, or file events could land among
        // the last three lines.
        for (std::thread& thread : threads)
            thread.join();
        // Repeats the path expression used in the threads; filling the list here, after the join,
        // spares it a lock.
        for (int t = 0; t < Threads; ++t) {
            for (int n = 0; n < PerThread; ++n)
                fed.push_back(oddNames[std::size_t(n) % oddNames.size()] + "/" + std::to_string(t) + "-" + std::to_string(n));
        }
        engine::EngineError failed;
        failed.kind = engine::ErrorKind::CopyFailed;
        failed.source = failed.backup = 0;
        failed.path = "/src/un\nreadable";
        failed.other = "/b/un\nreadable";
        failed.error = EACCES;
        failed.quiet = true;
        journal.Error(failed);
        engine::TaskResult result;
        // The result holds only numbers; the folders "/src" and "/b" expected on the task's line
        // come from the job given to the journal.
        result.source = result.backup = 0;
        result.counters.errors = 1;
        journal.TaskEnded(result);
        engine::RunReport report;
        report.tasks.push_back(result);
        journal.RunEnded(report);
        EXPECT_FALSE(journal.TakeProblem().has_value());
    }

    const auto lines = JournalFields(ReadFile(wxString::FromUTF8(path)));
    // 4 * 300 file events plus four lines: run start, failure, task and run end, 1204 in all. A
    // line break left raw in a name would raise the count.
    ASSERT_EQ(lines.size(), std::size_t(Threads * PerThread + 4));
    EXPECT_EQ(lines.front(), (std::vector<std::string>{"run start", "timer"}));
    EXPECT_EQ(lines.back(), (std::vector<std::string>{"run end", "timer", "failed"}));
    std::vector<std::string> read;
    // Leaves out the run's start and the three closing lines; the count asserted above keeps these
    // iterators in range.
    for (auto line = lines.begin() + 1; line != lines.end() - 3; ++line) {
        ASSERT_GE(line->size(), 3u);
        const bool versioned = (*line)[0] == Word(FileActionWord(engine::FileAction::Versioned));
        EXPECT_EQ(line->size(), versioned ? 4u : 3u);
        EXPECT_EQ((*line)[1], "size differs");
        const std::optional<std::string> name = NameFromJournal((*line)[2]);
        ASSERT_TRUE(name.has_value()) << (*line)[2];
        read.push_back(*name);
        if (versioned) {
            EXPECT_EQ(NameFromJournal((*line)[3]), "/b/.brisvane-versions/x" + *name);
        }
    }
    // Both lists are sorted because the order between threads is not fixed.
    std::sort(read.begin(), read.end());
    std::sort(fed.begin(), fed.end());
    EXPECT_EQ(read, fed);

    const auto& failure = lines[lines.size() - 3];
    ASSERT_EQ(failure.size(), 3u);
    EXPECT_EQ(failure[0], "failed");
    EXPECT_EQ(NameFromJournal(failure[1]), "/src/un\nreadable");
    // Looks for the system's English wording of EACCES, so it needs system messages in English.
    EXPECT_NE(failure[2].find("Permission denied"), std::string::npos) << failure[2];
    const auto& task = lines[lines.size() - 2];
    ASSERT_EQ(task.size(), 4u);
    EXPECT_EQ(task[0], "task");
    EXPECT_EQ(task[1], "/src");
    EXPECT_EQ(task[2], "/b");
    EXPECT_NE(task[3].find("1 errors"), std::string::npos) << task[3];
}

}  // namespace
