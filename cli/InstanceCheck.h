// The user's one running Brisvane, as each front end checks it at start. The holder says
// what it is, so that a second start can tell a console run from a window.
#pragma once

#include "platform/InstanceLock.h"

#include <memory>

namespace instance_roles {
inline constexpr char ConsoleRun[] = "console run";
inline constexpr char Window[] = "window";
}  // namespace instance_roles

// Takes the lock as `role`. When no lock can be taken the reason goes to stderr and the
// program starts all the same: a first start must come up.
std::unique_ptr<InstanceLock> TakeInstanceLock(const char* role);
