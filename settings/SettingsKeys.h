// Key paths, names and defaults of Brisvane.ini.
#pragma once

namespace keys {

inline constexpr const char* FileName = "Brisvane.ini";

inline constexpr const char* Elapsed = "/global/elapsed";
inline constexpr const char* IndexWorkingFolder = "/global/indexworkingfolder";
inline constexpr const char* WorkingFolders = "/workingfolders";
inline constexpr const char* BackupFolders = "backupfolders";

// keys of a source group
inline constexpr const char* Path = "path";
inline constexpr const char* Disabled = "disabled";
inline constexpr const char* IndexBackupFolder = "indexbackupfolder";

// keys of a task group (besides path and disabled)
inline constexpr const char* WhenStart = "checkboxstart";
inline constexpr const char* WhenExit = "checkboxexit";
inline constexpr const char* Every = "checkboxevery";
inline constexpr const char* EveryMinutes = "textctrlevery";
inline constexpr const char* Exclude = "checkboxexclude";
inline constexpr const char* ExcludeText = "textctrlexclude";
inline constexpr const char* Clear = "checkboxclear";
inline constexpr const char* ClearDays = "textctrlclear";
inline constexpr const char* Quiet = "quiet";
inline constexpr const char* IgnoreFileTime = "ignorefiletime";
inline constexpr const char* KeepVersions = "checkboxversions";
inline constexpr const char* VersionDays = "textctrlversions";
inline constexpr const char* StatusTextKey = "statustext";

}  // namespace keys

namespace defaults {

inline constexpr long Elapsed = 0;
inline constexpr long IndexWorkingFolder = 0;
inline constexpr long IndexBackupFolder = 0;
inline constexpr bool SourceDisabled = false;
// A task's options have theirs in taskOptionTable (TaskOptions.h); the masks' text is long
// enough to be named here, and benchmarks and engine tests use it as a typical mask list.
// Stored and shown exactly as given; each "\" stands for the folder separator when matched.
inline constexpr const char* ExcludeText =
    "*\\~*;*\\tmp\\*;*\\temp\\*;*.tmp;*.bak;*\\Backup*;*\\Folder Settings\\*;*.ldb;*\\Thumbs.db";
}  // namespace defaults
