// libFuzzer harness of the group-name derivation. The input is a folder path (any bytes, as
// a folder dialog can return them). The derived name must be one a group header can hold
// (no control character, separator or colon; not "", "." or ".."), and a source stored under
// it must read back from the written file as the same bytes, in a group of its own, next to
// a group that was there first and keeps its own path.
#include "FuzzFramework.h"
#include "SettingsProbe.h"

#include "base/PathBytes.h"
#include "settings/GroupNames.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <wx/config.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find('\0') != std::string::npos)
        return 0;  // no folder name holds a NUL
    // Paths from the folder dialog are absolute; the one kept for "first" is never derived.
    bytes.insert(0, "/");
    const wxString path = PathFromBytes(bytes);
    if (PathToBytes(path) != bytes)
        return 0;  // a name the path conversion itself cannot carry is not this harness's business
    for (wxUniChar c : path) {
        const wxUint32 v = c.GetValue();
        if (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000))
            return 0;  // nor one it decodes into no character (old 5- and 6-byte forms)
    }
    const wxString name = GroupNameFromPath(path);
    Check(!name.empty() && name != "." && name != "..", "a name a header can hold");
    for (wxUniChar c : name) {
        const wxUint32 v = c.GetValue();
        Check(v >= 0x20 && v != 0x7F && !(v >= 0x80 && v < 0xA0), "no control character");
        Check(c != '/' && c != ':', "no separator");
    }

    const wxString file = "/nonexistent-fuzz-folder/Brisvane.ini";
    std::unique_ptr<SettingsStore> store(SettingsStore::FromBytes(file, "[workingfolders/first]\npath=/first\n"));
    store->DisableAutoSave();
    const wxString group = UniqueGroupName(*store, "/workingfolders", name);
    WriteText(*store, "/workingfolders/" + group + "/path", path);
    std::string written;
    Check(store->SavedBytes(written), "the text has a UTF-8 form");

    std::unique_ptr<SettingsStore> again(SettingsStore::FromBytes(file, written));
    again->DisableAutoSave();
    Check(again->Problems().empty(), "the written file reads back with nothing to report");
    Check(SettingsSubgroups(*again, "/workingfolders").size() == 2, "a group of its own");
    Check(PathToBytes(ReadText(*again, "/workingfolders/" + group + "/path", "")) == bytes, "the path reads back as its bytes");
    Check(ReadText(*again, "/workingfolders/first/path", "") == "/first", "the first group keeps its path");
    return 0;
}
