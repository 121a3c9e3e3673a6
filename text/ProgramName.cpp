#include "text/ProgramName.h"

namespace program {

wxString WindowTitle()
{
    return wxString(Name) + " " + Version;
}

wxString InstanceName(const wxString& login)
{
    return wxString::Format(wxString(Name) + "-%s", login);
}

}  // namespace program
