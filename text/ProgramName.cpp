/*
 * Joins the program's name to the version, whose macro must expand to a string literal.
 */
#include "text/ProgramName.h"

namespace program {

const char* const Version = "V" BRISVANE_VERSION;

wxString WindowTitle()
{
    return wxString(Name) + " " + Version;
}

wxString InstanceName(const wxString& login)
{
    return wxString::Format(wxString(Name) + "-%s", login);
}

}  // namespace program
