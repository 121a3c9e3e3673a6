// Tells a name or a size that a backup drive refuses apart from other failures of a copy, so
// that the user reads why in plain words rather than in the driver's ("Invalid argument",
// "No such file or directory" for a name with a colon). Only a failure at the step where the
// drive judges the name or the size, with an error a refusal gives, and (for the errors that
// also mean something else) a name or size such a drive would refuse, is called a refusal.
#pragma once

#include "engine/Engine.h"
#include "platform/FileCopy.h"

#include <cstdint>
#include <string_view>

namespace engine {

// The largest file FAT32 holds.
inline constexpr std::uint64_t LargestFatFile = 0xFFFFFFFFull;

// A name that drives made for another system refuse: one of : ? * " < > | \, a control
// character, a trailing dot or space, or a device name such as CON or LPT1.
bool IsNameOthersRefuse(std::string_view name);

// The refusal that the copy of a file of `size` bytes to `name` met when it failed at `step`
// with errno `error`; None when the failure is something else.
TargetRefusal RefusalOf(int error, CopyStep step, std::string_view name, std::uint64_t size);

// The refusal that making the folders of `folder` (relative, "/"-separated) met with errno
// `error`; None when the failure is something else.
TargetRefusal FolderRefusalOf(int error, std::string_view folder);

}  // namespace engine
