/*
 * Words what the user is told about the settings file: repairs made while reading it, failed reads
 * and saves, and entries that were not taken as typed. The functions only build text from their
 * arguments; keeping lines, holding back clearing or leaving the file alone is up to the callers.
 * They share Fill, whose numbered places let each language put the arguments in its own order.
 */
#include "text/SettingsTexts.h"

#include "text/Language.h"

#include <initializer_list>
#include <vector>

namespace {

// The English or the Chinese form with %1, %2, ... replaced by `args` in order.
wxString Fill(const char* en, const char* zhUtf8, std::initializer_list<wxString> args)
{
    const wxString format = IsChineseUi() ? wxString::FromUTF8(zhUtf8) : wxString(en);
    const std::vector<wxString> values(args);
    wxString text;
    // One pass, so a "%2" inside an argument stays as it is.
    for (size_t i = 0; i < format.length(); ++i) {
        // "%2" gives '2' - '1' = 1, the second argument. A character below '1' wraps to a huge
        // number and a final "%" gets values.size(), so both fail the test below and the "%" is
        // copied as it stands. Only one digit is read: "%10" would be "%1" followed by a 0.
        const size_t n = i + 1 < format.length() ? size_t(format[i + 1].GetValue() - '1') : values.size();
        if (format[i] == '%' && n < values.size()) {
            text += values[n];
            // Skips the digit as well, which would otherwise be copied after the argument.
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

wxString Number(long n)
{
    return wxString::Format("%ld", n);
}

}  // namespace

wxString SettingsProblemsHeading(const wxString& filePath)
{
    return Fill("Brisvane.ini ('%1') was damaged or edited by hand:", "Brisvane.ini('%1')已损坏或被手工修改:",
                {filePath});
}

wxString IniLineNotUtf8(int line)
{
    return Fill("Line %1 is not valid UTF-8: its bytes are kept as they are.",
                "第%1行不是有效的UTF-8: 其字节按原样保留。", {Number(line)});
}

wxString IniLineMadeComment(int line)
{
    return Fill("Line %1 cannot be read: it is kept as a comment.", "第%1行无法读取: 已作为注释保留。",
                {Number(line)});
}

wxString IniHeaderMadeComment(int line, int linesBelow)
{
    return Fill("The group header on line %1 cannot be read: it and the %2 lines below it are kept as comments.",
                "第%1行的组标题无法读取: 它及其下的%2行已作为注释保留。", {Number(line), Number(linesBelow)});
}

wxString IniTextAfterHeader(int line)
{
    return Fill("Text after the group header on line %1 is kept as a comment.",
                "第%1行组标题之后的文字已作为注释保留。", {Number(line)});
}

wxString IniValueRepaired(int line)
{
    return Fill("The value on line %1 has a stray quote or ends in a lone backslash: it is read as it stands.",
                "第%1行的值含有多余的引号或以单个反斜杠结尾: 按原样读取。", {Number(line)});
}

wxString IniKeyLockDropped(int line, const wxString& key)
{
    // The arguments are passed as line, then key, although both texts name the key first; the
    // numbers in the places decide, not their order in the sentence.
    return Fill("The key '%2' on line %1 began with \"!\", which would keep it from ever being changed: it is read as an ordinary key.",
                "第%1行的键'%2'以\"!\"开头, 这会使它永远无法更改: 已作为普通键读取。", {Number(line), key});
}

wxString IniGroupTwice(int line, const wxString& group, const wxString& newName)
{
    return Fill("Group [%2] appears again on line %1: this copy is read as [%3]; the tasks of both run without "
                "clearing until the file is mended.",
                "组[%2]在第%1行再次出现: 此副本按[%3]读取; 在文件修复之前, 两者的备份任务都不进行清理。",
                {Number(line), group, newName});
}

wxString IniKeyTwice(int line, const wxString& key, const wxString& group)
{
    return Fill("Key '%2' appears again in group [%3] on line %1: the first is used; the tasks of the group run "
                "without clearing until the file is mended.",
                "键'%2'在组[%3]的第%1行再次出现: 使用第一个; 在文件修复之前, 该组的备份任务不进行清理。",
                {Number(line), key, group});
}

wxString SettingsNotSaved(const wxString& filePath, const wxString& reason)
{
    return Fill("The settings could not be saved to '%1' (%2): the changes of this session are lost.",
                "无法将设置保存到'%1'(%2): 本次的更改已丢失。", {filePath, reason});
}

wxString DaysEntryKept(const wxString& entry, long keptDays)
{
    // The entry is quoted as typed, next to the number that stays in force: "3x" with 31 gives
    // "'3x' is not a whole number of days: 31 days are kept."
    return Fill("'%1' is not a whole number of days: %2 days are kept.", "'%1'不是整数天数: 保留%2天。",
                {entry, Number(keptDays)});
}

wxString BackupHoldsSourceWarning(const wxString& backupPath)
{
    return Fill("The backup folder '%1' contains the source folder (or is / or the home folder): its task copies "
                "but never clears it.",
                "备份目录'%1'包含源目录(或为/或主目录): 该任务只复制, 从不清理。", {backupPath});
}

wxString SettingsNotRead(const wxString& filePath, const wxString& reason)
{
    // Without a reason a shorter text is used, since the longer one would show empty parentheses.
    // Only the longer one says that the program starts without its settings.
    if (reason.empty())
        return Fill("'%1' could not be read, so it is not written over.", "无法读取'%1', 因此不覆盖它。", {filePath});
    return Fill("'%1' could not be read (%2): the program starts without its settings and does not write over it.",
                "无法读取'%1'(%2): 程序在没有其设置的情况下启动, 且不覆盖它。", {filePath, reason});
}
