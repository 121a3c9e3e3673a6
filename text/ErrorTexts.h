// The texts of a run's failures that the framework has no words for, in English and
// Simplified Chinese. "%s" stands for a path.
#pragma once

#include "text/Texts.h"

namespace texts {

inline constexpr UiText UnreadableFile{"Can not read the status of the file '%s'", "无法读取文件'%s'的状态"};
inline constexpr UiText FileNotDeleted{"Failed to delete the backup file '%s'", "无法删除备份文件'%s'"};
inline constexpr UiText FolderNotDeleted{"Failed to remove the backup folder '%s'", "无法删除备份目录'%s'"};
inline constexpr UiText RecordNotAFile{
    "'%s' is not a file: the ages of files without a source are not kept until it is removed",
    "'%s'不是文件: 在删除它之前, 无法记录已删除文件的时间"};
inline constexpr UiText RecordDamaged{"'%s' is damaged: the ages of files without a source start afresh",
                                      "'%s'已损坏: 已删除文件的时间重新开始计算"};
inline constexpr UiText RecordNotWritten{"Failed to write '%s': the ages of files without a source are not kept",
                                         "无法写入'%s': 无法记录已删除文件的时间"};
inline constexpr UiText SourceGoneNotCleared{"The source folder '%s' went away during the backup: nothing was cleared",
                                             "备份期间源目录'%s'已消失: 没有进行清理"};
inline constexpr UiText BackupGoneNotCleared{"The backup folder '%s' could not be opened: nothing was cleared",
                                             "无法打开备份目录'%s': 没有进行清理"};
inline constexpr UiText DriveNotMounted{"Drive not mounted: '%s': nothing was backed up",
                                        "驱动器未挂载: '%s': 没有进行备份"};
inline constexpr UiText DriveNotAnswering{
    "The drive or share of the backup folder '%s' does not answer: the task was stopped and nothing was cleared",
    "备份目录'%s'所在的驱动器或共享没有响应: 任务已停止, 没有进行清理"};
inline constexpr UiText VersionNotKept{
    "The backup file '%s' could not be moved to the kept versions: it was neither replaced nor cleared",
    "无法将备份文件'%s'移入保留的版本: 它既未被替换也未被清理"};

// Why a drive refused a copy, said instead of the driver's words.
inline constexpr UiText NameNotAllowed{"the drive does not allow this name", "该驱动器不允许此文件名"};
inline constexpr UiText NameTooLong{"the name is too long for this drive", "文件名对该驱动器过长"};
inline constexpr UiText TooLarge{"too large for this drive's file system", "文件过大, 该驱动器的文件系统无法存放"};

// A task note: copies were made, but without their permission bits.
inline constexpr UiText PermissionsNotKept{"This drive does not keep permissions.", "该驱动器不保存文件权限。"};

}  // namespace texts
