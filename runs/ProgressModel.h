// What the window shows of a run's progress, worked out from the engine's reports and the
// job's paths: the status text, the gauge and the busy cursor. No window here, so the rules
// can be tested alone.
#pragma once

#include "engine/Engine.h"

#include <wx/string.h>

class ProgressModel {
public:
    explicit ProgressModel(const engine::RunJob& job) : m_job(job) {}

    // Takes one report; true when it brings a text to show (a new step or percentage).
    bool Apply(const engine::Progress& progress);
    // A task ended: the listing, if any, is over.
    void TaskFinished() { m_busy = false; }

    const wxString& Text() const { return m_text; }
    int GaugeRange() const { return m_gaugeRange; }
    int GaugeValue() const { return m_gaugeValue; }
    // Listing a folder: the busy cursor is on.
    bool Busy() const { return m_busy; }

private:
    const engine::RunJob& m_job;
    wxString m_text;
    int m_gaugeRange = 0;
    int m_gaugeValue = 0;
    bool m_busy = false;
};
