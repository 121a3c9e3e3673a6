// What a start says about the one instance a user may run: another found running, or no
// lock to tell.
#pragma once

#include "text/Texts.h"

namespace texts {

inline constexpr UiText ScheduledBackupRunning{
    "Brisvane did not start: a scheduled backup is running (brisvane --once). Start it again when that run has ended.",
    "Brisvane未启动: 计划备份正在运行 (brisvane --once)。请在该备份结束后再启动。"};

}  // namespace texts

// A second start found a running Brisvane but could not ask it to show its window.
wxString UnreachableInstanceMessage(const wxString& reason);
// The instance lock could not be taken; the program starts all the same.
wxString InstanceLockProblemMessage(const wxString& reason);
