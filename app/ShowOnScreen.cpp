#include "app/ShowOnScreen.h"

#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

void ShowOnScreen(wxTopLevelWindow& window, long limitMs)
{
    bool onScreen = false;
    // The toolkit reports the window's mapping as a show event.
    auto noteShown = [&onScreen](wxShowEvent& event) {
        onScreen = onScreen || event.IsShown();
        event.Skip();
    };
    window.Bind(wxEVT_SHOW, noteShown);
    window.Show(true);
    wxEventLoopGuarantor loopForYielding;  // before the event loop there is none
    const wxLongLong end = wxGetLocalTimeMillis() + limitMs;
    while (!onScreen && wxGetLocalTimeMillis() < end) {
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
        if (!onScreen)
            wxMilliSleep(2);
    }
    window.Unbind(wxEVT_SHOW, noteShown);
}
