// The fixture of the checks run on every kind of backup target: a task from a source folder to
// a freshly made drive or share of the kind given as the test's parameter, mounted at Dest().
#pragma once

#include "EngineTestKit.h"
#include "MountedTarget.h"

#include "engine/PathText.h"
#include "platform/TemporaryFiles.h"
#include "text/RunTexts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TargetTable : public EngineTest, public ::testing::WithParamInterface<TargetKind> {
public:
    void SetUp() override
    {
        std::string whyNot;
        target = MountedTarget::Mount(GetParam(), (scratch / "drive").utf8_string(), Dest().utf8_string(), whyNot);
        if (!target)
            GTEST_SKIP() << whyNot;
    }

    // A task run's counts, after which no temporary file is left in the backup.
    engine::RunCounters Run(const EngineTaskOptions& options = EngineTaskOptions())
    {
        SetTask(options);
        RunTask();
        for (const std::string& path : TreeOf(Dest()))
            EXPECT_FALSE(IsTemporaryName(std::string(engine::NameOf(path)))) << path;
        return StoredCounts();
    }

    // Files with odd seconds and sub-second parts in their times, as people's files have.
    void MakeSourceTree()
    {
        const std::int64_t base = Now() - 10 * Day + 1;
        const char* files[] = {"a.txt", "sub/b.txt", "sub/deeper/c.bin"};
        for (int i = 0; i < 3; ++i) {
            WriteFile(Src(files[i]), std::string(size_t(100 * (i + 1)), char('a' + i)));
            const struct timespec times[2] = {{base, 0}, {base + 2 * i, 123456789}};
            ASSERT_EQ(0, utimensat(AT_FDCWD, Src(files[i]).utf8_str(), times, 0));
        }
    }

    std::string ErrorTexts() const
    {
        std::string texts;
        for (const engine::EngineError& error : observer.errors)
            texts += EngineErrorText(error).utf8_string() + "\n";
        return texts;
    }

    std::unique_ptr<MountedTarget> target;
};

