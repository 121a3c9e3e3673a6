#include "ui/EngineErrorLog.h"

#include "engine/PathText.h"
#include "text/RunTexts.h"

#include <cstdio>

#include <wx/log.h>

void LogEngineError(const engine::EngineError& e)
{
    wxLogError("%s", EngineErrorText(e));
}

void WriteEngineErrorToStderr(const engine::EngineError& e)
{
    const std::string bytes = PathToBytes(EngineErrorText(e)) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}
