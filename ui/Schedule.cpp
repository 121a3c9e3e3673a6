// The schedule's minute tick: idle minutes are counted and start a timer run.
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

void MainStatusBar::OnTimer(wxTimerEvent&)
{
    if (auto* frame = dynamic_cast<MainFrame*>(GetParent()))
        frame->OnMinuteTick();
}

void MainFrame::OnMinuteTick()
{
    // A tick during a run is not counted.
    if (IsRunPressed() || IsRunning())
        return;
    m_minutes.Tick();
    RunBackup(TriggerTimer);
}
