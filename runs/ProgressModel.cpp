/*
 * Turns each engine report into status text, gauge position and busy flag; the phase decides which
 * of them change.
 */
#include "runs/ProgressModel.h"

#include "runs/JobPaths.h"
#include "text/RunTexts.h"

#include <algorithm>

namespace {

// A count beyond the limit is capped instead of turning negative in the conversion.
int GaugeIndex(std::size_t n)
{
    return int(std::min<std::size_t>(n, std::size_t(0x7fffffff)));
}

}  // namespace

bool ProgressModel::Apply(const engine::Progress& p)
{
    using engine::Phase;
    switch (p.phase) {
    case Phase::Listing:
        m_gaugeRange = 0;
        m_gaugeValue = 0;
        m_busy = true;
        m_text = ProgressText(p, JobSourcePath(m_job, p.source), wxString());
        return true;
    case Phase::PreparingClear:
        m_gaugeValue = 0;  // the range stays as the copy phase left it
        m_busy = true;
        m_text = ProgressText(p, wxString(), JobBackupPath(m_job, p.source, p.backup));
        return true;
    case Phase::Copying:
    case Phase::ClearingFiles:
    case Phase::ClearingFolders:
        break;
    }
    m_busy = false;
    // A count of 5 gives range 4, so item 2 stands at 2 and an ended step at 4; a count of 0 gives
    // range 0.
    m_gaugeRange = std::max(GaugeIndex(p.count) - 1, 0);
    m_gaugeValue = std::min(p.ended ? m_gaugeRange : GaugeIndex(p.item), m_gaugeRange);
    // The end report fills the gauge but leaves the last text standing.
    if (p.ended)
        return false;
    m_text = ProgressText(p, JobSourcePath(m_job, p.source), JobBackupPath(m_job, p.source, p.backup));
    return true;
}
