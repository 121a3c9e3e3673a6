// Runs one backup task the way the run driver does (list the source, rebuild the masks, mirror)
// and prints its counts and times:
//   engine_bench SOURCE BACKUP [--clear DAYS] [--ignore-file-time]
// The settings live in memory; the default exclusion list is in force.
#include "BenchViews.h"

#include "engine/MirrorTask.h"
#include "engine/SourceListing.h"
#include "settings/SettingsKeys.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Usage()
{
    std::fprintf(stderr, "usage: engine_bench SOURCE BACKUP [--clear DAYS] [--ignore-file-time]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    bool clear = false, ignoreFileTime = false;
    long clearDays = 30;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clear") == 0 && i + 1 < argc) {
            clear = true;
            clearDays = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--ignore-file-time") == 0) {
            ignoreFileTime = true;
        } else {
            return Usage();
        }
    }
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    wxLog::SetActiveTarget(new wxLogStderr);

    // An in-memory store (no file behind it) holding the one task.
    auto config = std::make_unique<wxFileConfig>(wxString(), wxString(), wxString(), wxString(), 0);
    wxConfigBase::Set(config.get());
    const wxString source = wxString::FromUTF8(argv[1]);
    const wxString backup = wxString::FromUTF8(argv[2]);
    config->Write("/workingfolders/bench/path", source);
    config->Write("/workingfolders/bench/backupfolders/b0/path", backup);

    BenchFolderView folderView;
    FolderRecords records(folderView);
    records.Sources().Append("bench");
    records.AccessClear(0, 0, false, true, clear);
    records.AccessClearDays(0, 0, false, true, clearDays);
    records.AccessIgnoreFileTime(0, 0, false, true, ignoreFileTime);
    BenchRunView view(records);

    const auto start = std::chrono::steady_clock::now();
    records.AccessExcludeText(0, 0, false, false, defaults::ExcludeText);
    SourceListing listing;
    const size_t listed = ListSourceFolder(source, listing);
    const double listSeconds = SecondsSince(start);
    const auto mirrorStart = std::chrono::steady_clock::now();
    if (listed > 0)
        MirrorTask(view, 0, 0, source, listing, listed, records.AccessExclude(0, 0, false, false, true));
    const double mirrorSeconds = SecondsSince(mirrorStart);

    std::printf("listed=%zu list_s=%.3f mirror_s=%.3f dispatches=%ld progress_texts=%ld summary=%s\n", listed,
                listSeconds, mirrorSeconds, view.dispatches, view.progressTexts,
                (const char*)records.StatusText(0, 0, false, false, wxString()).utf8_str());
    wxConfigBase::Set(nullptr);
    return listed > 0 ? 0 : 1;
}
