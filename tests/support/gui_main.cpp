// Test main for suites that drive the real window: a display is required, wx assertions and
// unexpected dialogs fail the test instead of blocking it.
#include "DialogHooks.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Registered first, so every hook of a wxTEST_DIALOG comes before it.
class CancelUnexpectedDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (RealDialogsShown::Any())
            return wxID_NONE;
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "gui tests need a display: run them through scripts/test.sh\n");
        return 1;
    }
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the framework on display %s\n", display);
        return 1;
    }
    // No code under test may reach for a global settings store: none is made on demand.
    wxConfigBase::DontCreateOnDemand();
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func << ": " << cond << " " << msg;
    });
    wxLog::SetActiveTarget(new wxLogStderr);
    CancelUnexpectedDialogs catchAll;
    catchAll.Register();
    const int result = RUN_ALL_TESTS();
    catchAll.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
