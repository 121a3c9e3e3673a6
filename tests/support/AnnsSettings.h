// The settings file of a user, Ann, for the window tests: two source folders, the first
// with two backup folders (the first of them with every option away from its default),
// the second with none.
#pragma once

inline constexpr const char* AnnsSettings = R"([global]
indexworkingfolder=0
[workingfolders/_home_ann_Documents]
path=/home/ann/Documents
indexbackupfolder=0
disabled=1
[workingfolders/_home_ann_Documents/backupfolders/_srv_nas_ann_Documents]
path=/srv/nas/ann/Documents
[workingfolders/_home_ann_Documents/backupfolders/_media_ann_Disk_Documents]
path=/media/ann/Disk/Documents
checkboxstart=1
checkboxexit=1
checkboxevery=0
textctrlevery=15
checkboxexclude=0
textctrlexclude=*.iso;*.o
checkboxclear=1
textctrlclear=7
quiet=0
ignorefiletime=1
disabled=1
checkboxversions=1
textctrlversions=14
statustext=2 copied, 0 deleted, 0 errors.2026-03-01 09:30:00
[workingfolders/_home_ann_Music]
path=/home/ann/Music
)";

// Group paths of Ann's entries.
inline constexpr const char* AnnsDocuments = "/workingfolders/_home_ann_Documents";
inline constexpr const char* AnnsDiskTask = "/workingfolders/_home_ann_Documents/backupfolders/_media_ann_Disk_Documents";
inline constexpr const char* AnnsNasTask = "/workingfolders/_home_ann_Documents/backupfolders/_srv_nas_ann_Documents";

