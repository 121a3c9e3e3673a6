// What every harness that uses the framework needs: wxBase started once, and a framework
// assertion or log message made into a crash the fuzzer reports, since in the program
// either would stop an unattended run or show a box.
#pragma once

#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

class AbortingLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override
    {
        std::fprintf(stderr, "framework log: %s\n", static_cast<const char*>(text.utf8_str()));
        std::abort();
    }
};

// A broken promise of the code under test: a crash the fuzzer keeps.
inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

inline void StartFramework()
{
    static wxInitializer framework;
    if (!framework.IsOk())
        std::abort();
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        std::fprintf(stderr, "framework assertion %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
                     line, static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(msg.utf8_str()));
        std::abort();
    });
    delete wxLog::SetActiveTarget(new AbortingLog);
}
