#include "ui/EngineErrorLog.h"

#include "text/RunTexts.h"

#include <wx/log.h>

void LogEngineError(const engine::EngineError& e)
{
    wxLogError("%s", EngineErrorText(e));
}
