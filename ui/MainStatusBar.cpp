#include "ui/MainStatusBar.h"

#include <wx/gauge.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(MainStatusBar, wxStatusBar)
    EVT_SIZE(MainStatusBar::OnStatusBarSize)
    EVT_TIMER(wxID_ANY, MainStatusBar::OnTimer)
wxEND_EVENT_TABLE()

MainStatusBar::MainStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, 0, wxEmptyString), minuteTimer(this)
{
    const int widths[2] = {-1, GaugeFieldWidth};
    SetFieldsCount(2, widths);
    progressGauge = new wxGauge(this, wxID_ANY, 0, wxDefaultPosition, wxDefaultSize, wxGA_SMOOTH);
    minuteTimer.Start(TimerInterval, wxTIMER_CONTINUOUS);
}

MainStatusBar::~MainStatusBar()
{
    if (minuteTimer.IsRunning())
        minuteTimer.Stop();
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

void MainStatusBar::OnStatusBarSize(wxSizeEvent& event)
{
    if (!progressGauge)
        return;
    PlaceGauge();
    event.Skip();
}
