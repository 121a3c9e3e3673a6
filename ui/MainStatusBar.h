// The status bar of the main window: the status text and the progress gauge over field 1.
#pragma once

#include <wx/statusbr.h>

class wxGauge;

class MainStatusBar : public wxStatusBar {
public:
    static constexpr int GaugeFieldWidth = 70;
    static constexpr int GaugeRightMargin = 6;  // between the gauge and the window's edge

    explicit MainStatusBar(wxWindow* parent);

    // Places the gauge in field 1: its full width but a margin on the right, its own height,
    // centred.
    void PlaceGauge();

    wxGauge* progressGauge = nullptr;

protected:
    void DoUpdateStatusText(int field) override;

private:
    void OnStatusBarSize(wxSizeEvent& event);

    wxDECLARE_EVENT_TABLE();
};
