// The program's names: what the framework, the window title and the instance check call it.
#pragma once

#include <wx/string.h>

namespace program {

inline constexpr const char* Name = "Brisvane";
inline constexpr const char* Vendor = "Orlendis";
// "V2.04": the project's version as the build gives it.
extern const char* const Version;

// "Brisvane V2.04": the window title and the idle tray tooltip.
wxString WindowTitle();
// "Brisvane-ann": one running instance per login name.
wxString InstanceName(const wxString& login);

}  // namespace program
