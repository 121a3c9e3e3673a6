// The folders a run's messages name: looked up by source and task in the job, never taken
// from another source's task with the same position.
#include "engine/PathText.h"
#include "runs/JobPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(JobPaths, NameTheFolderOfTheRightSourceAndTaskAsBytes)
{
    // Only sources 2 and 0 take part, in that order, each with a task at position 0.
    engine::RunJob job;
    job.sources.resize(2);
    job.sources[0].source = 2;
    job.sources[0].sourcePath = "/home/ann/caf\xe9";
    job.sources[1].source = 0;
    job.sources[1].sourcePath = "/home/ann/Documents";
    const struct {
        size_t inJob;
        int backup;
        const char* path;
    } tasks[] = {{0, 0, "/media/two"}, {0, 3, "/media/\xff"}, {1, 0, "/media/zero"}};
    for (const auto& t : tasks) {
        engine::TaskSpec task;
        task.source = job.sources[t.inJob].source;
        task.backup = t.backup;
        task.backupPath = t.path;
        job.sources[t.inJob].tasks.push_back(task);
    }
    struct Case {
        int source, backup;
        std::string sourcePath, backupPath;
    };
    const Case cases[] = {
        {2, 0, "/home/ann/caf\xe9", "/media/two"},
        {2, 3, "/home/ann/caf\xe9", "/media/\xff"},
        {0, 0, "/home/ann/Documents", "/media/zero"},
        {0, 3, "/home/ann/Documents", ""},  // position 3 is a task of source 2 only
        {1, 0, "", ""},                     // a source outside the run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << "/" << c.backup);
        EXPECT_EQ(PathToBytes(JobSourcePath(job, c.source)), c.sourcePath);
        EXPECT_EQ(PathToBytes(JobBackupPath(job, c.source, c.backup)), c.backupPath);
    }
}

}  // namespace
