// The work of the copy phase on one listed file, as one of the phase's workers does it: the
// status of the source file, the exclusion test, the status of its backup copy and the copy
// when it is missing or differs. Each worker has its own open folders; what it reports is
// kept with the file's result, so that the phase passes reports on in listing order.
#pragma once

#include "engine/BackupCopy.h"
#include "engine/CopyPhase.h"
#include "engine/Engine.h"
#include "engine/ExclusionAnswers.h"
#include "engine/ExclusionTest.h"
#include "engine/FolderTree.h"
#include "engine/KeptVersions.h"
#include "engine/NameFolding.h"
#include "engine/PathList.h"
#include "engine/TaskScope.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What became of one listed file.
enum class FileFate : unsigned char {
    NotReached,  // the run was cancelled before the file was looked at
    Gone,        // no longer there: leaves the listing
    Uncopied,    // present but empty or not a regular file
    Unreadable,  // present but its status cannot be read: an error, its copy stays
    Left,        // nothing to do: up to date, excluded or one of the program's own names
    Copied,
    Failed,
    Cancelled,   // the run was cancelled inside its copy: the old copy stays
};

struct FileResult {
    FileFate fate = FileFate::NotReached;
    ExclusionAnswers::Answer exclusion = ExclusionAnswers::Answer::Unknown;
    std::vector<EngineError> errors;  // reported while the file was worked on, in order
    std::vector<FileEvent> events;    // the changes made to its backup copy, in order
    bool permissionsRefused = false;          // copied, but the drive kept no permission bits
};

// What every worker of one copy phase shares; read-only while the phase runs, except the sweep.
struct CopyTask {
    TaskScope& scope;
    const std::string& sourceRoot;  // the listing's root: full path = sourceRoot + relative
    const std::string& backupPath;
    const FileId* sourceId;         // guarded in the backup folder
    const CopyOptions& options;
    const ExclusionMasks& masks;
    const std::vector<SameName>& twins;  // per listed file, on a drive that folds case; else empty
    bool dryRun;                    // decide and report, copy nothing
    const std::string& versionRun;  // the folder of the run's kept versions; empty: versions off
    LeftoverSweep sweep;
};

class CopyWorker : private RunObserver {
public:
    explicit CopyWorker(CopyTask& task);
    CopyWorker(const CopyWorker&) = delete;
    CopyWorker& operator=(const CopyWorker&) = delete;

    // Works on the listed file `file`, entry `item` of the listing, and fills `result`.
    void Process(std::size_t item, const PathList::Entry& file, FileResult& result);

private:
    void OnError(const EngineError& error) override { m_result->errors.push_back(error); }
    void OnFileEvent(const FileEvent& event) override { m_result->events.push_back(event); }
    FileFate Examine(std::size_t item, const PathList::Entry& file, ExclusionAnswers::Answer& exclusion);
    FileFate CopyWhenChanged(const FileStatus& sourceStatus, int sourceDirFd, const PathList::Entry& file);
    // Copies over an existing backup copy, which moves into the versions first when they are on.
    FileFate Replace(const SourceFile& source, std::string_view relative, const FileStatus& old, FileReason reason);
    void Note(FileAction action, FileReason reason, std::string path, std::string other);

    CopyTask& m_task;
    TaskScope m_scope;  // the task's, reporting errors into m_errors
    FolderTree m_backup;
    FolderTree m_sourceFolders;
    BackupWriter m_writer;
    ExclusionTest m_exclusion;
    std::optional<VersionKeeper> m_keeper;  // when the task keeps versions
    FileResult* m_result = nullptr;         // of the file worked on
    std::string m_source;  // the full source path of the file worked on
    std::string m_name;    // its name
};

}  // namespace engine
