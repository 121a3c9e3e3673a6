// Removable drives: a folder below a mount root (/media, /run/media, /mnt) is usable only
// while its drive's mount-point folder exists and holds a mounted file system. Otherwise a
// run would fill the root file system below an empty mount point, or clear a whole backup
// against a source that is merely unplugged.
#pragma once

#include "engine/Engine.h"

#include <string>
#include <vector>

namespace engine {

// The mount-point folder that `folder` depends on when that folder is missing or holds no
// mounted file system; empty when `folder` lies below no mount root or its drive is there.
// Both the path as written and the path with its links resolved are judged.
std::string UnmountedDriveOf(const std::string& folder, const std::vector<MountRoot>& roots);

// True when `folder` is the root of a mounted file system: its device differs from its
// parent's, or the mount table names it (a bind mount keeps the device).
bool IsMountPoint(const std::string& folder);

}  // namespace engine
