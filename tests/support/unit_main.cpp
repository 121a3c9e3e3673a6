// Test main for suites that need the framework's base services but no display.
#include <wx/config.h>
#include <wx/init.h>
#include <wx/log.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    // No code under test may reach for a global settings store: none is made on demand.
    wxConfigBase::DontCreateOnDemand();
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func << ": " << cond << " " << msg;
    });
    wxLog::SetActiveTarget(new wxLogStderr);
    return RUN_ALL_TESTS();
}
