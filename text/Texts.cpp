/*
 * Builds each message when it is asked for, so a text already made keeps the language it was built
 * in. Most messages hand Pick a finished English text and a UTF-8 Chinese pattern, whose %s takes
 * the one inserted value. Where a number has to be formatted inside the sentence, the function
 * asks IsChineseUi itself and formats each language separately. Nothing is stored between calls.
 */
#include "text/Texts.h"

#include "engine/Engine.h"
#include "text/Language.h"

#include <wx/utils.h>

wxString Tr(const UiText& text)
{
    // The Chinese form needs FromUTF8: the plain wxString constructor would read the bytes in the
    // encoding of the current locale.
    return IsChineseUi() ? wxString::FromUTF8(text.zh) : wxString(text.en);
}

namespace {

// Picks the English or the Chinese form of a text assembled from pieces.
wxString Pick(const wxString& en, const char* zhUtf8Format, const wxString& arg)
{
    if (!IsChineseUi())
        return en;
    wxString zh = wxString::FromUTF8(zhUtf8Format);
    // Replace swaps the marker without reading the pattern as a printf format, so a path such as
    // "/mnt/100%d" goes in unchanged.
    zh.Replace("%s", arg);
    return zh;
}

}  // namespace

wxString AddBackupPrompt(const wxString& sourcePath)
{
    return Pick("Add a backup folder for '" + sourcePath + "':", "添加'%s'的备份目录:", sourcePath);
}

wxString ChangeBackupPrompt(const wxString& sourceText)
{
    return Pick("Select a backup folder for \"" + sourceText + "\":", "请选择 %s 的备份目录:", sourceText);
}

wxString SourceAddedMessage(const wxString& path)
{
    return Pick("Source '" + path + "' added.", "源目录'%s'已添加", path);
}

wxString SourceChangedMessage(const wxString& replacedPath, const wxString& newPath)
{
    // The two languages name different ends of the change: English the folder that was replaced,
    // Chinese the one that took its place. That is why both paths are passed in.
    return Pick("Source '" + replacedPath + "' changed.", "新源目录'%s'", newPath);
}

wxString BackupAddedMessage(const wxString& path)
{
    return Pick("Backup '" + path + "' added.", "备份目录'%s'已添加", path);
}

wxString BackupChangedMessage(const wxString& replacedPath, const wxString& newPath)
{
    return Pick("Backup '" + replacedPath + "' changed.", "新备份目录'%s'", newPath);
}

wxString ConfirmDeleteSource(const wxString& path)
{
    return Pick("Delete settings of source folder\n'" + path + "'?", "取消对此源目录\n'%s'的备份设置吗?", path);
}

wxString ConfirmDeleteBackup(const wxString& path)
{
    return Pick("Delete backup folder\n'" + path + "'?", "取消此备份目录\n'%s'吗?", path);
}

wxString Greeting(const wxString& loginName)
{
    return Pick("Welcome, " + loginName + "!", "欢迎%s!", loginName);
}

wxString Greeting()
{
    return Greeting(wxGetUserId());
}

wxString PreparingSourceMessage(const wxString& sourcePath)
{
    return Pick("Preparing " + sourcePath + " ...", "准备%s ...", sourcePath);
}

wxString ErrorOrEmptyMessage(const wxString& sourcePath)
{
    return Pick("Error or empty '" + sourcePath + "'!", "出错或空目录'%s'!", sourcePath);
}

wxString DriveNotMountedMessage(const wxString& mountPoint)
{
    return Pick("Drive not mounted: '" + mountPoint + "'!", "驱动器未挂载: '%s'!", mountPoint);
}

wxString PreparingClearMessage(const wxString& backupPath)
{
    return Pick("Preparing " + backupPath + " ...", "准备清理%s ...", backupPath);
}

wxString CheckingTitle(const wxString& backupPath, long count)
{
    // The count is joined to the path because Pick fills in only one value: "/mnt/b" and 120 give
    // "/mnt/b(120)" in either language.
    const wxString tail = wxString::Format("(%ld)", count);
    return Pick("Checking " + backupPath + tail, "正在清理%s", backupPath + tail);
}

wxString ClearingSubfoldersTitle(const wxString& backupPath, long count)
{
    const wxString tail = wxString::Format("(%ld)", count);
    return Pick("Clearing subfolders " + backupPath + tail, "清理子目录%s", backupPath + tail);
}

wxString RunSummary(int copied, int deleted, int errors, const wxString& dateAndTime)
{
    if (IsChineseUi())
        return wxString::Format(wxString::FromUTF8("复制%i 删除%i 出错%i "), copied, deleted, errors) + dateAndTime;
    return wxString::Format("%i copied, %i deleted, %i errors.", copied, deleted, errors) + dateAndTime;
}

wxString NoSettingsFileMessage(const wxString& workingFolder)
{
    return Pick("Nothing to run: there is no Brisvane.ini in '" + workingFolder + "'.",
                "没有要运行的备份: '%s'中没有Brisvane.ini。", workingFolder);
}

wxString NoOnceTasksMessage(const wxString& workingFolder)
{
    // The quoted switch names repeat the labels WhenStart and WhenExit of Texts.h without their &
    // marks, so a new label there needs a new text here.
    return Pick("Nothing to run: no task of Brisvane.ini in '" + workingFolder +
                    "' has When start or When exit on.",
                "没有要运行的备份: '%s'的Brisvane.ini中没有选中\"启动时\"或\"退出时\"的备份任务。", workingFolder);
}

wxString UnknownArgumentMessage(const wxString& argument)
{
    return Pick("Unknown argument: " + argument, "未知参数: %s", argument);
}

wxString WindowModuleMissingMessage(const wxString& reason)
{
    return Pick("Brisvane's window could not be loaded: " + reason, "无法加载Brisvane的窗口: %s", reason);
}

wxString ConsoleTaskLine(const wxString& sourcePath, const wxString& backupPath, const wxString& endText)
{
    // Nothing is translated here; the line has whatever language `endText` was built in.
    return sourcePath + "->" + backupPath + ": " + endText;
}

wxString RunNoticeErrorsLine(const wxString& backupPath, int errors)
{
    // The path is joined on outside Format, which would take a percent sign in a format string for
    // a conversion.
    if (IsChineseUi())
        return backupPath + wxString::Format(wxString::FromUTF8(": 出错%i"), errors);
    return backupPath + wxString::Format(": %i errors", errors);
}

wxString RunNoticeNoSourceLine(const wxString& backupPath)
{
    return Pick(backupPath + ": source folder empty or missing", "%s: 源目录为空或不存在", backupPath);
}

wxString DeletedFilesWaitNote(long days)
{
    const wxString folder = engine::VersionsFolderName;
    // The arguments follow the word order of each sentence: days before folder in English (%ld,
    // %s), folder before days in Chinese (%s, %ld). Rewording one sentence may mean swapping its
    // arguments too.
    if (!IsChineseUi())
        return wxString::Format("Deleted files are not removed at once: they wait %ld days\nin the folder \"%s\" "
                                "of the backup folder.", days, folder);
    return wxString::Format(wxString::FromUTF8("被删除的文件不会立即移除: 它们在备份目录的\n\"%s\"文件夹中保留 %ld 天。"),
                            folder, days);
}
