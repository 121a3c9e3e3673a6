// The mount table of this process, from /proc/self/mountinfo: the kernel answers it, so reading
// it never waits on a drive or a server that does not answer.
#pragma once

#include <string>
#include <vector>

struct MountEntry {
    std::string device;      // "major:minor"
    std::string mountPoint;  // escapes ("\040" for a space) undone
    std::string type;        // "ext4", "vfat", "fuseblk", "fuse.sshfs"...
    std::string source;      // the device, image or name the driver was given; escapes undone
};

std::vector<MountEntry> ReadMountTable();
