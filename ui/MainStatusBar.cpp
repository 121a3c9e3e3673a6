#include "ui/MainStatusBar.h"

#include <wx/gauge.h>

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
    if (GetFieldRect(1, field) && field.width > 0 && field.height > 0)
        progressGauge->SetSize(field);
}

void MainStatusBar::OnStatusBarSize(wxSizeEvent& event)
{
    if (!progressGauge)
        return;
    PlaceGauge();
    event.Skip();
}
