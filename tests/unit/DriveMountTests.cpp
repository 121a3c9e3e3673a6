// Folders on removable drives: below a mount root, a source or backup folder whose drive's
// mount-point folder is missing or holds no mounted file system makes the task report
// "drive not mounted" and do nothing at all. The mount roots are pointed at test folders.
#include "EngineTestKit.h"

#include "engine/DriveMounts.h"
#include "engine/PathText.h"
#include "runs/TaskResults.h"
#include "text/Language.h"
#include "text/RunTexts.h"
#include "text/Texts.h"

#include <wx/intl.h>

#include <filesystem>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void MakeFolder(const wxString& path)
{
    fs::create_directories(fs::path(path.utf8_string()));
}

// Runs `work` in a child process with mounts of its own (nothing it mounts is seen outside);
// its result, or -1 when this process may not make such a child.
int WithPrivateMounts(const std::function<int()>& work)
{
    return RunInChild(
        [] { return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0; },
        work);
}

class DriveMounts : public EngineTest {
protected:
    void SetUp() override
    {
        MakeFolder(Media());
        MakeFolder(scratch / "mnt");
        job.machine.mountRoots = {{PathToBytes(Media()), {1, 2}}, {PathToBytes(scratch / "mnt"), {1}}};
    }

    wxString Media(const wxString& below = wxString()) const
    {
        return below.empty() ? scratch / "media" : scratch / ("media/" + below);
    }

    void ExpectNotMounted(const wxString& mountPoint)
    {
        const engine::TaskResult* result = LastResult();
        ASSERT_NE(nullptr, result);
        EXPECT_TRUE(result->driveNotMounted);
        EXPECT_EQ(PathToBytes(mountPoint), result->unmountedFolder);
        EXPECT_EQ(1, result->counters.errors);
        EXPECT_EQ(0, result->counters.copied);
        EXPECT_EQ(0, result->counters.deleted);
    }
};

// The probe's unplugged drive: the backup folder's mount point is missing, or left behind as
// an empty folder. Nothing is created below it and the status says why.
TEST_F(DriveMounts, BackupOnAnAbsentDriveIsNeverWritten)
{
    WriteFile(Src("a.txt"), "a");
    for (const bool folderLeft : {false, true}) {
        SCOPED_TRACE(folderLeft);
        if (folderLeft)
            MakeFolder(Media("ann/USB"));
        const std::vector<std::string> before = TreeOf(Media());
        SetTask(ClearingNow(), Media("ann/USB/backup"));

        RunTask();

        ExpectNotMounted(Media("ann/USB"));
        EXPECT_EQ(before, TreeOf(Media()));
    }
    for (const wxLanguage language : {wxLANGUAGE_ENGLISH, wxLANGUAGE_CHINESE_SIMPLIFIED}) {
        SetUiLanguage(language);
        const wxString text = TaskStatusText(*LastResult(), Src());
        EXPECT_TRUE(text.StartsWith(DriveNotMountedMessage(Media("ann/USB")))) << text;
        EXPECT_NE(wxNOT_FOUND, text.Find(RunSummary(0, 0, 1, wxString()))) << text;
    }
    SetUiLanguage(wxLANGUAGE_ENGLISH);
}

// The probe's unplugged source drive whose mount-point folder holds one stray file: the
// backup is neither copied into nor cleared against it.
TEST_F(DriveMounts, SourceOnAnAbsentDriveClearsNothing)
{
    const wxString source = scratch / "mnt/usb/data";
    WriteFile(scratch / "mnt/usb/stray.txt", "s");
    WriteFile(source + "/left.txt", "l");
    WriteFile(Dest("photo.jpg"), "p");
    WriteFile(Dest("doc.txt"), "d");
    SetTask(ClearingNow(), Dest(), source);

    RunTask();

    ExpectNotMounted(scratch / "mnt/usb");
    EXPECT_EQ(std::vector<std::string>({"doc.txt", "photo.jpg"}), TreeOf(Dest()));
    EXPECT_TRUE(listing.Empty());
}

// A link to a folder below an empty mount point is judged by where it leads; folders below
// no mount root, and the roots themselves, are not judged at all.
TEST_F(DriveMounts, LinksAreJudgedByWhereTheyLead)
{
    MakeFolder(Media("ann/USB"));
    MakeLink(Media("ann/USB"), scratch / "usb-link");
    EXPECT_EQ(PathToBytes(Media("ann/USB")),
              engine::UnmountedDriveOf(PathToBytes(scratch / "usb-link/backup"), job.machine.mountRoots));
    EXPECT_EQ(PathToBytes(scratch / "mnt/x"),
              engine::UnmountedDriveOf(PathToBytes(scratch / "mnt/x/y/z"), job.machine.mountRoots));
    EXPECT_EQ("", engine::UnmountedDriveOf(PathToBytes(Dest()), job.machine.mountRoots));
    EXPECT_EQ("", engine::UnmountedDriveOf(PathToBytes(Media()), job.machine.mountRoots));
    EXPECT_EQ("", engine::UnmountedDriveOf("/usr/share", engine::DefaultMountRoots()));
}

TEST(MountPointTest, DeviceChangeOrMountTableEntry)
{
    EXPECT_TRUE(engine::IsMountPoint("/"));
    EXPECT_TRUE(engine::IsMountPoint("/proc"));
    EXPECT_FALSE(engine::IsMountPoint("/usr/share"));
    EXPECT_FALSE(engine::IsMountPoint("/no/such/folder"));
}

// With a real file system mounted there (tmpfs in a private mount namespace), the same task
// copies; a bind mount, which keeps the device, counts as mounted too (the mount table names
// it, a space in its path written there as "\040").
TEST_F(DriveMounts, MountedDrivesAreUsed)
{
    WriteFile(Src("a.txt"), "a");
    MakeFolder(Media("ann/USB"));
    MakeFolder(scratch / "mnt/bound");
    MakeFolder(scratch / "mnt/with space");
    MakeFolder(scratch / "elsewhere");
    SetTask(EngineTaskOptions(), Media("ann/USB/backup"));
    const int outcome = WithPrivateMounts([&] {
        if (mount("brisvane-test", Media("ann/USB").utf8_str(), "tmpfs", 0, "size=1m") != 0)
            return 10;
        if (mount((scratch / "elsewhere").utf8_str(), (scratch / "mnt/bound").utf8_str(), nullptr, MS_BIND,
                  nullptr) != 0)
            return 11;
        if (!engine::IsMountPoint(PathToBytes(scratch / "mnt/bound")))
            return 12;
        if (mount((scratch / "elsewhere").utf8_str(), (scratch / "mnt/with space").utf8_str(), nullptr, MS_BIND,
                  nullptr) != 0)
            return 15;
        if (!engine::IsMountPoint(PathToBytes(scratch / "mnt/with space")))
            return 16;
        RunTask();
        const engine::TaskResult* result = LastResult();
        if (!result || result->driveNotMounted)
            return 13;
        if (ReadFile(Media("ann/USB/backup/a.txt")) != "a" || result->counters.copied != 1)
            return 14;
        return 0;
    });
    if (outcome < 0)
        GTEST_SKIP() << "cannot make a private mount namespace here";
    EXPECT_EQ(0, outcome);
    // Nothing of the drive's content is left on the test's own file system.
    EXPECT_EQ(std::vector<std::string>(), TreeOf(Media("ann/USB")));
}

}  // namespace
