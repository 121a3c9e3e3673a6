// An empty top-level window of the main window's size, shown until the window manager has
// mapped it; then the process ends at once (status 0; 1 when it was never mapped), as the
// program does after a once run. What any window of the toolkit costs to load and show: the
// benchmark's floor for the program's own window.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <gdk/gdk.h>

#include <unistd.h>

class EmptyWindowApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "empty", wxDefaultPosition, wxSize(450, 350));
        bool mapped = false;
        frame->Bind(wxEVT_SHOW, [&mapped](wxShowEvent& event) {
            mapped = mapped || event.IsShown();
            event.Skip();
        });
        frame->Show();
        wxEventLoopGuarantor loop;
        const wxLongLong end = wxGetLocalTimeMillis() + 5000;
        while (!mapped && wxGetLocalTimeMillis() < end) {
            wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
            if (!mapped)
                wxMilliSleep(2);
        }
        // Withdrawn first, as the program's own window is: openbox, still busy with a window
        // whose owner vanished just after it was mapped, kept it in its list and answered
        // every later window only after a second.
        frame->Hide();
        gdk_display_sync(gdk_display_get_default());
        _exit(mapped ? 0 : 1);
    }
};

wxIMPLEMENT_APP(EmptyWindowApp);
