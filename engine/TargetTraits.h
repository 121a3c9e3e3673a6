// What a backup folder's file system does to names and times, as learned once per task by
// writing a probe file there (see ProbeBackupFolder), and the rule that compares a copy's time
// with its source's accordingly.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct TargetTraits {
    // The step in which the file system keeps modification times, in nanoseconds (1: exact;
    // 2 s on FAT, 10 ms on exFAT, 100 ns on NTFS, 1 s on most network shares).
    std::int64_t timeStepNs = 1;
    // Times are kept in local time (FAT): a change of time zone or daylight-saving time moves
    // every stored time by a whole hour.
    bool localTime = false;
    // Renaming a file gives it the time of the rename, so a copy's time is set after its rename.
    bool renameSetsTime = false;
    // Names that differ only in case name the same file.
    bool foldsCase = false;
    // A renamed folder keeps what it holds (one FUSE FAT driver loses it): learned only where
    // names fold case, the one reason the program renames a folder.
    bool folderRenameKeepsContents = true;
};

// Learns the traits of the folder at `backupPath` (bytes) with a probe file of an exact name
// that the program keeps for itself, removed afterwards. A probe that fails in any way gives
// the default traits: exact times, case kept.
TargetTraits ProbeBackupFolder(const std::string& backupPath);
// What can be told of the folder at `backupPath` without writing: the traits of its file
// system's type (FAT, exFAT, NTFS), read from the folder or, when it does not exist yet, the
// nearest folder above it. Drives of other types, FUSE drivers among them, get the defaults.
TargetTraits GuessBackupFolderTraits(const std::string& backupPath);

// A time given as whole seconds and nanoseconds since the epoch.
struct FileTime {
    std::int64_t seconds = 0;
    long nanoseconds = 0;
};

// Whether a backup copy whose time is `copy` still has the time of its source file (`source`)
// as the target keeps times: the same whole second, or within the target's step; on a target
// that keeps local time, also exactly one hour apart within the step. Only asked of a copy
// whose size equals its source's: a copy of another size differs whatever its time.
bool SameFileTime(const TargetTraits& target, FileTime source, FileTime copy);

}  // namespace engine
