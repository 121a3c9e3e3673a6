/*
 * Converts byte paths to framework text for translated log messages; the two functions given an
 * error number pass it to wxLogSysError, which adds the system's text for it.
 */
#include "engine/EngineLog.h"

#include "engine/PathText.h"

#include <wx/intl.h>
#include <wx/log.h>

void LogCopyFailure(const std::string& source, const std::string& destination, int error)
{
    wxLogSysError(error, _("Failed to copy the file '%s' to '%s'"), PathFromBytes(source),
                  PathFromBytes(destination));
}

void LogFolderNotCreated(const std::string& folder, int error)
{
    wxLogSysError(error, _("Directory '%s' couldn't be created"), PathFromBytes(folder));
}

void LogUnreadableFolder(const std::string& folder)
{
    // An empty path stands for the root.
    wxLogError(_("Can not enumerate files in directory '%s'"), PathFromBytes(folder.empty() ? std::string("/") : folder));
}
