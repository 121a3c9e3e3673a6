#include "ui/MainStatusBar.h"

#include <wx/gauge.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(MainStatusBar, wxStatusBar)
    EVT_SIZE(MainStatusBar::OnStatusBarSize)
wxEND_EVENT_TABLE()

MainStatusBar::MainStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, 0, wxEmptyString)
{
    const int widths[2] = {-1, GaugeFieldWidth};
    SetFieldsCount(2, widths);
    progressGauge = new wxGauge(this, wxID_ANY, 0, wxDefaultPosition, wxDefaultSize, wxGA_SMOOTH);
}

void MainStatusBar::PlaceGauge()
{
    // Before the bar has its first size the field has none either; the size event places it.
    wxRect field;
    if (!GetFieldRect(1, field) || field.width <= GaugeRightMargin || field.height <= 0)
        return;
    // GTK draws a progress bar's trough at the bottom of whatever height it is given, where it
    // looked cut off by the window's edge: the gauge keeps its own height, centred in the
    // field, and stays clear of the window's right edge.
    const int height = std::min(field.height, progressGauge->GetBestSize().GetHeight());
    progressGauge->SetSize(field.x, field.y + (field.height - height) / 2, field.width - GaugeRightMargin, height);
}

void MainStatusBar::DoUpdateStatusText(int field)
{
    // A bar narrower than the gauge's fixed field (a window just shown again, not yet given
    // its size) leaves the text field a negative width; redrawing that rectangle makes the
    // toolkit print a fault. The text is kept and drawn when the bar gets its size.
    wxRect rect;
    if (GetFieldRect(field, rect) && rect.width > 0 && rect.height > 0)
        wxStatusBar::DoUpdateStatusText(field);
}

void MainStatusBar::OnStatusBarSize(wxSizeEvent& event)
{
    if (!progressGauge)
        return;
    PlaceGauge();
    event.Skip();
}
