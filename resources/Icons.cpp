/*
 * Compares the name exactly, case included, and builds the icon from the matching XPM data.
 */
#include "resources/Icons.h"

#include "resources/icon_a.xpm"
#include "resources/icon_processing.xpm"

wxIcon LoadProgramIcon(const wxString& name)
{
    if (name == "A")
        return wxIcon(icon_a_xpm);
    if (name == "iconprocessing")
        return wxIcon(icon_processing_xpm);
    return wxIcon();
}
