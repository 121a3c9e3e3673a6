#include "ui/EngineErrorLog.h"

#include "engine/PathText.h"

#include <wx/intl.h>
#include <wx/log.h>

void LogEngineError(const engine::EngineError& e)
{
    switch (e.kind) {
    case engine::ErrorKind::CopyFailed:
        wxLogSysError(e.error, _("Failed to copy the file '%s' to '%s'"), PathFromBytes(e.path),
                      PathFromBytes(e.other));
        break;
    case engine::ErrorKind::FolderNotCreated:
        wxLogSysError(e.error, _("Directory '%s' couldn't be created"), PathFromBytes(e.path));
        break;
    case engine::ErrorKind::UnreadableFolder:
        wxLogError(_("Can not enumerate files in directory '%s'"), PathFromBytes(e.path));
        break;
    }
}
