/*
 * Finds folders by scanning the job for the source and backup numbers stored in its specs; these
 * are not positions in the lists, because sources and tasks that are not due are left out.
 */
#include "runs/JobPaths.h"

#include "base/PathBytes.h"

wxString JobSourcePath(const engine::RunJob& job, int source)
{
    for (const engine::SourceSpec& s : job.sources) {
        if (s.source == source)
            return PathFromBytes(s.sourcePath);
    }
    return wxString();
}

wxString JobBackupPath(const engine::RunJob& job, int source, int backup)
{
    for (const engine::SourceSpec& s : job.sources) {
        if (s.source != source)
            continue;
        for (const engine::TaskSpec& t : s.tasks) {
            if (t.backup == backup)
                return PathFromBytes(t.backupPath);
        }
    }
    return wxString();
}
