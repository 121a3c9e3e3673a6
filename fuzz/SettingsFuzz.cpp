// libFuzzer harness of the settings reader with the folder records on top. The input is the
// content of a Brisvane.ini. Reading must end without a crash, a framework assertion or a
// framework log message; the records and a run plan must read every task; and the file the
// store would write back must be valid UTF-8 that reads back with nothing to report, the same
// settings and the same text again.
#include "FuzzFramework.h"
#include "SettingsProbe.h"

#include "runs/JobBuilder.h"
#include "settings/FolderRecords.h"
#include "settings/SettingsStore.h"

#include <wx/config.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Everything the program reads of the records, as a run and the window read it.
void ReadAllRecords(wxConfigBase& store)
{
    FolderRecords records(store);
    records.LoadSources();
    for (int s = 0; s < records.SourceCount() && s < 8; ++s) {
        records.SourcePath(s);
        records.SourceDisabled(s);
        for (int b = 0; b < records.CountBackupFolders(s) && b < 8; ++b) {
            records.BackupPath({s, b});
            records.Task({s, b});
            records.StatusText({s, b});
            records.IsTaskHeld(s, b);
        }
    }
    for (RunTrigger trigger : {TriggerManual, TriggerTimer}) {
        RunRequest request;
        request.trigger = trigger;
        request.elapsedMinutes = 60;
        PlanRun(records, records.SourceCount(), request);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wxString path = "/nonexistent-fuzz-folder/Brisvane.ini";
    std::unique_ptr<SettingsStore> first(SettingsStore::FromBytes(path, std::string(reinterpret_cast<const char*>(data), size)));
    first->DisableAutoSave();
    ReadAllRecords(*first);
    std::string written;
    Check(first->SavedBytes(written), "the text has a UTF-8 form");
    Check(written.empty() || !wxString::FromUTF8(written.data(), written.size()).empty(), "written back as UTF-8");
    const SettingsEntries firstEntries = AllSettings(*first);

    std::unique_ptr<SettingsStore> second(SettingsStore::FromBytes(path, written));
    second->DisableAutoSave();
    Check(second->Problems().empty(), "the written file reads back with nothing to report");
    Check(AllSettings(*second) == firstEntries, "the written file reads back the same settings");
    std::string again;
    Check(second->SavedBytes(again) && again == written, "writing it again gives the same text");
    return 0;
}
