// What reading and saving Brisvane.ini costs, beside the toolkit's own INI store: a file of
// SOURCES source folders with TASKS backup folders each (every option stored) is read, every
// task's options are read as values and saved back changed, and the file's new text is made;
// the same work through wxFileConfig over the same text. Each is run ROUNDS times in turns.
//   settings_bench [SOURCES [TASKS [ROUNDS]]]        (default 200 5 15)
// Prints the median time of each and their ratio, and checks that both wrote the same text
// (but for empty lines, which the toolkit store drops; the generated file has none).
#include "settings/FolderRecords.h"
#include "settings/RelativePaths.h"
#include "settings/SettingsStore.h"

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const FilePath = "/nonexistent-bench-folder/Brisvane.ini";

std::string MakeFile(int sources, int tasks)
{
    std::string text = "[global]\nelapsed=42\nindexworkingfolder=0\n[workingfolders]\n";
    for (int s = 0; s < sources; ++s) {
        const std::string source = "_home_ann_folder" + std::to_string(s);
        text += "[workingfolders/" + source + "]\npath=/home/ann/folder" + std::to_string(s) +
                "\ndisabled=0\nindexbackupfolder=0\n[workingfolders/" + source + "/backupfolders]\n";
        for (int t = 0; t < tasks; ++t) {
            text += "[workingfolders/" + source + "/backupfolders/_media_disk" + std::to_string(t) + "]\n";
            text += "path=/media/disk" + std::to_string(t) + "/folder" + std::to_string(s) + "\n";
            text += "checkboxstart=1\ncheckboxexit=1\ncheckboxevery=0\ntextctrlevery=15\ncheckboxexclude=1\n"
                    "textctrlexclude=*\\\\~*;*\\\\tmp\\\\*;*.bak\ncheckboxclear=1\ntextctrlclear=7\nquiet=0\n"
                    "ignorefiletime=0\nstatustext=2 copied, 0 deleted, 0 errors.2026-03-01 09:30:00\ndisabled=0\n";
        }
    }
    return text;
}

// What the window and a run do with the file: list the sources, read every task, save each
// with one option changed.
void ReadAndChangeEveryTask(wxConfigBase& store)
{
    FolderRecords records(store);
    records.LoadSources();
    for (int s = 0; s < records.SourceCount(); ++s) {
        for (int b = 0; b < records.CountBackupFolders(s); ++b) {
            const TaskRef task{s, b};
            TaskOptions options = records.Task(task);
            options.clearDays += 1;
            records.SetTask(task, options);
            records.SetStatusText(task, records.StatusText(task));
        }
    }
}

std::string OursOnce(const std::string& file)
{
    std::unique_ptr<SettingsStore> store(SettingsStore::FromBytes(FilePath, file));
    store->DisableAutoSave();
    ReadAndChangeEveryTask(*store);
    std::string bytes;
    store->SavedBytes(bytes);
    return bytes;
}

std::string ToolkitOnce(const std::string& file)
{
    wxMemoryInputStream input(file.data(), file.size());
    wxFileConfig store(input, wxConvUTF8);
    ResolveRelativeFolderPaths(store, "/nonexistent-bench-folder");
    ReadAndChangeEveryTask(store);
    wxMemoryOutputStream out;
    store.Save(out, wxConvUTF8);
    std::string bytes(size_t(out.GetLength()), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    wxInitializer framework;
    const int sources = argc > 1 ? std::atoi(argv[1]) : 200;
    const int tasks = argc > 2 ? std::atoi(argv[2]) : 5;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
    const std::string file = MakeFile(sources, tasks);

    std::vector<double> ours, theirs;
    std::string oursWrote, theirsWrote;
    auto timed = [](const std::function<std::string()>& work, std::vector<double>& times, std::string& wrote) {
        const auto start = std::chrono::steady_clock::now();
        wrote = work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    for (int round = 0; round < rounds; ++round) {
        timed([&] { return OursOnce(file); }, ours, oursWrote);
        timed([&] { return ToolkitOnce(file); }, theirs, theirsWrote);
    }
    if (oursWrote != theirsWrote) {
        std::fprintf(stderr, "settings_bench: the two stores wrote different text\n");
        return 1;
    }
    const double a = Median(ours), b = Median(theirs);
    std::printf("file: %d sources, %d tasks each, %zu bytes; %d rounds\n", sources, tasks, file.size(), rounds);
    std::printf("settings store   %8.1f ms\n", a * 1000);
    std::printf("wxFileConfig     %8.1f ms\n", b * 1000);
    std::printf("ratio (settings store / wxFileConfig): %.2f\n", a / b);
    return 0;
}
