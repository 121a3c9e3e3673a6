// Every text the program shows, in English and Simplified Chinese, in one place.
// The language is chosen when a text is built (see text/Language.h).
#pragma once

#include <wx/string.h>

struct UiText {
    const char* en;
    const char* zh;  // UTF-8
};

// The form of `text` for the interface language.
wxString Tr(const UiText& text);

namespace texts {

// Window labels and tooltips
inline constexpr UiText SourceFolders{"Source folder(s):", "源目录:"};
inline constexpr UiText BackupFolders{"Backup folder(s):", "备份目录:"};
inline constexpr UiText Disabled{"Disabled", "禁用"};
inline constexpr UiText SourceDelete{"De&lete", "删除(&L)"};
inline constexpr UiText SourceAdd{"&Add", "添加(&A)"};
inline constexpr UiText SourceChange{"&Change", "更改(&C)"};
inline constexpr UiText BackupDelete{"D&elete", "删除(&E)"};
inline constexpr UiText BackupAdd{"A&dd", "添加(&D)"};
inline constexpr UiText BackupChange{"Chan&ge", "更改(&G)"};
inline constexpr UiText AutoBackup{"Auto backup", "自动备份"};
inline constexpr UiText WhenStart{"When s&tart", "启动时(&T)"};
inline constexpr UiText WhenExit{"When ex&it", "退出时(&I)"};
inline constexpr UiText Every{"&Every", "每隔(&E)"};
inline constexpr UiText Minutes{"minutes", "分钟"};
inline constexpr UiText All{"A&ll", "全部(&l)"};
inline constexpr UiText AllTip{"Do all backup tasks immediately", "立即进行所有备份"};
inline constexpr UiText BackupNow{"Backup &Now", "立即备份(&N)"};
inline constexpr UiText Hide{"&Hide", "隐藏(&H)"};
inline constexpr UiText Exclude{"E&xclude:", "排除(&X):"};
inline constexpr UiText ExcludeTip{"Wildcards:? and * Delimiter:;(semicolon)", "通配符:?和*  用分号分隔(;)"};
inline constexpr UiText Clear{"Clear deleted/excluded files a&fter", "清理(&F)"};
inline constexpr UiText Days{"days.", "天前的已删除文件"};
inline constexpr UiText KeepVersions{"&Keep replaced files for", "保留被替换的文件(&K)"};
inline constexpr UiText VersionDays{"days", "天"};
inline constexpr UiText NoWarnings{"No warnings", "不显示警告信息"};
inline constexpr UiText IgnoreFileTime{"Ignore file time", "忽略文件时间"};

// Folder dialogs and confirmations
inline constexpr UiText AddSourcePrompt{"Add a source folder:", "添加源目录:"};
inline constexpr UiText SelectSourcePrompt{"Select a source folder:", "请选择源目录:"};
inline constexpr UiText ConfirmCaption{"Confirm deletion", "请确认"};

// Task status notes
inline constexpr UiText NotClearedHoldsMore{"Not cleared: the backup folder contains the source folder.",
                                            "未清理: 备份目录包含源目录。"};

// Errors of a run
inline constexpr UiText SameNameOnDrive{"'%s' was not copied: it has the same name on this drive as '%s'",
                                        "'%s' 未复制: 它在此驱动器上与 '%s' 同名"};
inline constexpr UiText FolderNamedLikeFile{
    "'%s' was not copied: a folder above it has the same name on this drive as the file '%s'",
    "'%s' 未复制: 它上级的一个文件夹在此驱动器上与文件 '%s' 同名"};

// Clearing warning
inline constexpr UiText WarningCaption{"Warning", "警告"};
inline constexpr UiText ClearWarning{
    "Enable this checkbox will clear the backup folder\nby deleting all files which are not in source folder!",
    "选中此项将清除备份目录中, 所有不在源目录中的文件!"};

// The tray icon's menu
inline constexpr UiText TrayShow{"Show Brisvane", "显示Brisvane"};
inline constexpr UiText TrayExit{"Exit", "退出"};
inline constexpr UiText TrayShowJournal{"Show run journal", "显示运行日志"};
inline constexpr UiText NoJournalYet{"No run has been recorded yet: the run journal %s does not exist.",
                                     "尚未记录任何运行: 运行日志 %s 不存在。"};
inline constexpr UiText JournalNotOpened{"The run journal %s could not be opened: %s",
                                         "无法打开运行日志 %s: %s"};

// The desktop notification after a run that went wrong somewhere
inline constexpr UiText RunNoticeTitle{"Brisvane: backups need attention", "Brisvane: 备份需要注意"};

// Command line
inline constexpr UiText Usage{
    "Usage: brisvane [--once [--no-window] [--dry-run] [--task PATH]]\n"
    "  -o, --once       run once and exit immediately\n"
    "      --no-window  with --once: run on the console, without a window\n"
    "      --dry-run    with --once: list on the console what the run would do, write nothing\n"
    "      --task PATH  with --once: only the task whose backup folder is PATH\n"
    "  -h, --help       show this help and end\n"
    "      --version    show the version and end",
    "用法: brisvane [--once [--no-window] [--dry-run] [--task 路径]]\n"
    "  -o, --once       运行一次后立即退出\n"
    "      --no-window  与--once一起: 在控制台运行, 不显示窗口\n"
    "      --dry-run    与--once一起: 在控制台列出运行会做的事, 不写入任何内容\n"
    "      --task 路径  与--once一起: 只运行备份目录为该路径的任务\n"
    "  -h, --help       显示本帮助并结束\n"
    "      --version    显示版本并结束"};

// Once mode on the console
inline constexpr UiText AlreadyRunning{"Another Brisvane of this user is running: nothing was backed up.",
                                       "本用户的另一个Brisvane正在运行: 没有进行备份。"};
inline constexpr UiText RunCancelled{"Cancelled.", "已取消。"};

// Starting where no window can be shown
inline constexpr UiText NoDisplay{
    "Brisvane cannot show its window: no display can be reached (DISPLAY, WAYLAND_DISPLAY). "
    "\"brisvane --once\" runs the due backups on the console.",
    "Brisvane无法显示窗口: 无法连接到显示 (DISPLAY, WAYLAND_DISPLAY)。\"brisvane --once\" 可在控制台运行备份。"};

}  // namespace texts

// Texts with a path or a number in them.
wxString AddBackupPrompt(const wxString& sourcePath);
wxString ChangeBackupPrompt(const wxString& sourceText);
wxString SourceAddedMessage(const wxString& path);
wxString SourceChangedMessage(const wxString& replacedPath, const wxString& newPath);
wxString BackupAddedMessage(const wxString& path);
wxString BackupChangedMessage(const wxString& replacedPath, const wxString& newPath);
wxString ConfirmDeleteSource(const wxString& path);
wxString ConfirmDeleteBackup(const wxString& path);
// Added to the clearing warning of a task that keeps replaced files for `days` days: where the
// files that clearing deletes wait.
wxString DeletedFilesWaitNote(long days);

// "Welcome, ann!" / "欢迎ann!"; the prefix and "!" alone without a login name.
wxString Greeting(const wxString& loginName);
// The greeting for the user running the program.
wxString Greeting();

wxString PreparingSourceMessage(const wxString& sourcePath);
wxString ErrorOrEmptyMessage(const wxString& sourcePath);
// A source or backup folder below a drive's mount point that holds no mounted drive.
wxString DriveNotMountedMessage(const wxString& mountPoint);
wxString PreparingClearMessage(const wxString& backupPath);
wxString CheckingTitle(const wxString& backupPath, long count);
wxString ClearingSubfoldersTitle(const wxString& backupPath, long count);
// Once mode with nothing to run, naming the working folder.
wxString NoSettingsFileMessage(const wxString& workingFolder);
wxString NoOnceTasksMessage(const wxString& workingFolder);
// An argument the program does not know: "Unknown argument: --ONCE".
wxString UnknownArgumentMessage(const wxString& argument);
// The window's part of the program could not be loaded (a broken installation).
wxString WindowModuleMissingMessage(const wxString& reason);
// One line of the console's report: "/home/ann->/media/b: 3 copied, ...".
wxString ConsoleTaskLine(const wxString& sourcePath, const wxString& backupPath, const wxString& endText);

// "3 copied, 0 deleted, 1 errors.2005-06-14 21:07:45" / "复制3 删除0 出错1 2005-06-14 21:07:45"
wxString RunSummary(int copied, int deleted, int errors, const wxString& dateAndTime);

// Lines of the run notification, one per task: "/mnt/b: 3 errors" / "/mnt/b: 出错3";
// "/mnt/b: source folder empty or missing" / "/mnt/b: 源目录为空或不存在".
wxString RunNoticeErrorsLine(const wxString& backupPath, int errors);
wxString RunNoticeNoSourceLine(const wxString& backupPath);
