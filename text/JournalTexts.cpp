/*
 * Turns the engine's action and reason codes, a run's outcome and a few journal and command-line
 * problems into text. Fixed words go through Tr, while sentences that carry a number or a path
 * choose their form by IsChineseUi. The language is looked up on each call, so text built before
 * start-up sets it comes out in English.
 */
#include "text/JournalTexts.h"

#include "text/Language.h"

#include <wx/log.h>

wxString FileActionWord(engine::FileAction action)
{
    switch (action) {
    case engine::FileAction::CopiedNew: return Tr(UiText{"copied new", "新复制"});
    case engine::FileAction::Replaced: return Tr(UiText{"replaced", "已替换"});
    case engine::FileAction::Versioned: return Tr(UiText{"versioned", "已保留旧版本"});
    case engine::FileAction::Cleared: return Tr(UiText{"cleared", "已清除"});
    case engine::FileAction::FolderRemoved: return Tr(UiText{"folder removed", "已删除目录"});
    case engine::FileAction::VersionExpired: return Tr(UiText{"version expired", "旧版本已过期"});
    }
    // Reached only by a value outside the cases above, which gives an empty word.
    return wxString();
}

wxString FileReasonWords(engine::FileReason reason, long days)
{
    switch (reason) {
    case engine::FileReason::New: return Tr(UiText{"new", "新文件"});
    case engine::FileReason::TimeDiffers: return Tr(UiText{"time differs", "时间不同"});
    case engine::FileReason::SizeDiffers: return Tr(UiText{"size differs", "大小不同"});
    case engine::FileReason::TimeIgnored: return Tr(UiText{"time ignored", "忽略时间"});
    // Only this reason and VersionAged use days. FromUTF8 decodes the Chinese format, whose bytes
    // would otherwise be read in the locale's encoding.
    case engine::FileReason::SourceGone:
        return IsChineseUi() ? wxString::Format(wxString::FromUTF8("源文件已消失%ld天"), days)
                             : wxString::Format("source gone %ld days", days);
    case engine::FileReason::Excluded: return Tr(UiText{"excluded", "已排除"});
    case engine::FileReason::VersionAged:
        return IsChineseUi() ? wxString::Format(wxString::FromUTF8("已保留%ld天"), days)
                             : wxString::Format("kept %ld days", days);
    }
    return wxString();
}

wxString RunOutcomeWord(bool failed, bool cancelled)
{
    // Tested first, so a run that both failed and was cancelled reads "cancelled".
    if (cancelled)
        return Tr(UiText{"cancelled", "已取消"});
    return failed ? Tr(texts::FailedWord) : Tr(UiText{"done", "完成"});
}

wxString JournalProblemMessage(const wxString& path, int error)
{
    // The number comes from the caller, since errno may have changed after the write failed.
    const wxString reason = wxString::Format("(error %d: %s)", error, wxSysErrorMsgStr(static_cast<unsigned long>(error)));
    return IsChineseUi() ? wxString::FromUTF8("无法写入运行日志: ") + path + " " + reason
                         : "The run journal cannot be written: " + path + " " + reason;
}

wxString OnceOnlyArgumentMessage(const wxString& argument)
{
    return IsChineseUi() ? argument + wxString::FromUTF8(" 只能与--once一起使用。") : argument + " works only with --once.";
}

wxString UnknownTaskMessage(const wxString& path)
{
    return IsChineseUi() ? wxString::FromUTF8("没有备份目录为'") + path + wxString::FromUTF8("'的任务。")
                         : "No task has the backup folder '" + path + "'.";
}
