// What a drive cannot store (names it refuses, a file too large for it) is one error naming
// the file in words a user understands, and the other files go on.
#include "TargetTable.h"

namespace {

// Names that FAT, exFAT and NTFS with Windows name rules refuse.
bool RefusesWindowsNames(TargetKind kind)
{
    return kind == TargetKind::ExFat || kind == TargetKind::Fat || kind == TargetKind::NtfsWindowsNames;
}

TEST_P(TargetTable, RefusedNamesAreOneErrorEachAndTheOtherFilesGoOn)
{
    const char* refused[] = {"a:b.txt", "q?.txt", "star*.txt"};
    for (const char* name : refused)
        WriteFile(Src(name), "refused");
    WriteFile(Src("ok.txt"), "ok");
    const engine::RunCounters counts = Run();
    EXPECT_EQ("ok", ReadFile(Dest("ok.txt")));
    if (!RefusesWindowsNames(GetParam())) {
        EXPECT_EQ(4, counts.copied);
        EXPECT_EQ(0, counts.errors) << ErrorTexts();
        return;
    }
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ(3, counts.errors);
    ASSERT_EQ(3u, observer.errors.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(PathToBytes(Src(refused[i])), observer.errors[i].path);
        EXPECT_NE(wxNOT_FOUND, EngineErrorText(observer.errors[i]).Find("the drive does not allow this name"))
            << EngineErrorText(observer.errors[i]);
    }
}

TEST_P(TargetTable, FileOverFourGiBOnFatIsOneErrorInPlainWords)
{
    if (GetParam() != TargetKind::Fat)
        GTEST_SKIP() << "only FAT limits a file to 4 GiB; the test images are too small to hold one";
    // A sparse source file: no data blocks, 4.5 GiB long.
    const int fd = open(Src("big.bin").utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate(fd, (off_t(9) << 29)));
    ASSERT_EQ(1, pwrite(fd, "x", 1, 0));
    close(fd);
    WriteFile(Src("small.txt"), "small");
    const engine::RunCounters counts = Run();
    EXPECT_EQ(1, counts.copied);
    EXPECT_EQ(1, counts.errors);
    EXPECT_EQ("small", ReadFile(Dest("small.txt")));
    EXPECT_FALSE(PathExists(Dest("big.bin")));
    ASSERT_EQ(1u, observer.errors.size());
    EXPECT_NE(wxNOT_FOUND, EngineErrorText(observer.errors.front()).Find("too large for this drive's file system"))
        << ErrorTexts();
}

}  // namespace
