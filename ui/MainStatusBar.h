// The status bar of the main window: the status text, the progress gauge over field 1
// and the one-minute timer of the schedule.
#pragma once

#include <wx/statusbr.h>
#include <wx/timer.h>

class wxGauge;

class MainStatusBar : public wxStatusBar {
public:
    static constexpr int TimerInterval = 60000;  // ms
    static constexpr int GaugeFieldWidth = 70;
    static constexpr int GaugeRightMargin = 6;  // between the gauge and the window's edge

    explicit MainStatusBar(wxWindow* parent);
    ~MainStatusBar() override;

    // Places the gauge in field 1: its full width but a margin on the right, its own height,
    // centred.
    void PlaceGauge();

    wxGauge* progressGauge = nullptr;
    wxTimer minuteTimer;

protected:
    void DoUpdateStatusText(int field) override;

private:
    void OnStatusBarSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);  // the schedule's tick, ui/Schedule.cpp

    wxDECLARE_EVENT_TABLE();
};
