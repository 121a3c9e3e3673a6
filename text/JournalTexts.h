// The words of the run journal and of the dry run's list: what happened to a backup entry and
// why, a run's start and end, and a journal that could not be written. Both use the same
// words, so that a dry run's list reads as the journal of the run it stands for.
#pragma once

#include "engine/Engine.h"
#include "text/Texts.h"

#include <wx/string.h>

namespace texts {
inline constexpr UiText RunStartWord{"run start", "运行开始"};
inline constexpr UiText RunEndWord{"run end", "运行结束"};
inline constexpr UiText FailedWord{"failed", "失败"};
inline constexpr UiText TaskWord{"task", "任务"};
// What started a run.
inline constexpr UiText TriggerStartWord{"start", "启动时"};
inline constexpr UiText TriggerExitWord{"exit", "退出时"};
inline constexpr UiText TriggerTimerWord{"timer", "定时"};
inline constexpr UiText TriggerManualWord{"backup now", "立即备份"};
inline constexpr UiText TriggerOnceWord{"once", "运行一次"};
inline constexpr UiText DryRunHeading{"Dry run: what a run would do now; nothing is written.",
                                      "试运行: 列出现在运行会做的事; 不写入任何内容。"};
}  // namespace texts

wxString FileActionWord(engine::FileAction action);
// "new", "time differs", "source gone 31 days", "excluded", "kept 40 days".
wxString FileReasonWords(engine::FileReason reason, long days);
// How a run ended: "done", "failed", "cancelled".
wxString RunOutcomeWord(bool failed, bool cancelled);
// "The run journal cannot be written: <path> (error 13: Permission denied)".
wxString JournalProblemMessage(const wxString& path, int error);
// An option that only once mode takes, given without --once: "--dry-run works only with --once.".
wxString OnceOnlyArgumentMessage(const wxString& argument);
// "No task has the backup folder '<path>'.".
wxString UnknownTaskMessage(const wxString& path);
