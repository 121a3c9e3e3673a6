// The drives and shares people back up to, mounted for one test below its scratch folder
// through the FUSE drivers from Debian: an exFAT image on a loop device, NTFS images (with and
// without Windows name rules), a FAT32 image, and sshfs to an SSH server of the test's own on
// 127.0.0.1. The test runs as root in a mount namespace of its own (see CMakeLists.txt).
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

enum class TargetKind { ExFat, Ntfs, NtfsWindowsNames, Fat, Sshfs };

const char* NameOf(TargetKind kind);
// The drive does not tell upper from lower case.
bool FoldsCase(TargetKind kind);

class MountedTarget {
public:
    // Makes the file system below `work` and mounts it at `mountPoint` (created), with `tz` as
    // the driver's time zone (empty: the test's). Null with the reason in `whyNot` when this
    // machine cannot mount it.
    static std::unique_ptr<MountedTarget> Mount(TargetKind kind, const std::string& work, const std::string& mountPoint,
                                                std::string& whyNot, const std::string& tz = std::string());
    ~MountedTarget();
    MountedTarget(const MountedTarget&) = delete;
    MountedTarget& operator=(const MountedTarget&) = delete;

    // Unmounts and mounts the same file system again with the driver in time zone `tz`.
    bool Remount(const std::string& tz);
    // Stops (SIGSTOP) or resumes the share's SSH server and its sessions: a share that no
    // longer answers.
    void PauseServer(bool paused);

private:
    MountedTarget(TargetKind kind, std::string work, std::string mountPoint);
    bool MountOnce(const std::string& tz, std::string& whyNot);
    void Unmount();

    TargetKind m_kind;
    std::string m_work;
    std::string m_mountPoint;
    std::string m_loopDevice;
    pid_t m_sshd = -1;
    int m_sshPort = 0;
    bool m_mounted = false;
};
