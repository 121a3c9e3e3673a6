// The backup library's interface: a job in; progress, errors and results out through an
// observer; a cancel token. The engine never touches a window, the settings store, the
// interface texts or wxLog, and holds no mutable global: whoever calls Run picks the thread.
#pragma once

#include "engine/RunCounters.h"
#include "engine/TargetTraits.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One backup folder of a source with its options: a task. Paths are bytes (UTF-8 by
// convention; names that are not valid UTF-8 pass through unchanged).
struct TaskSpec {
    int source = 0;              // position of the source in the front end's list
    int backup = 0;              // position of the backup folder below its source
    std::string backupPath;
    bool exclude = true;         // skip files that match `masks`
    std::string masks;           // the exclusion text as the user typed it (UTF-8)
    bool clear = false;          // clear backup files whose source is gone or excluded
    long clearDays = 30;         // ... once they are this many days old
    bool ignoreFileTime = false; // copy every file, whatever the times say
    bool quiet = false;          // "No warnings": carried into this task's errors for the front end
    // Keep what a run replaces or clears: the backup copy moves (never copied) into
    // VersionsFolderName/<run time>/<its path below the backup folder>, and versions older
    // than `versionDays` days go at the start of a later run.
    bool keepVersions = false;
    long versionDays = 30;
};

// The folder inside a backup folder that holds the kept versions. It is never listed as a
// backup file, never cleared as an orphan and never copied into a backup of the backup folder.
inline constexpr const char* VersionsFolderName = ".brisvane-versions";

// A source folder and its tasks that are due, in order. The source is listed once, at its
// first task, and the listing is shared by the later ones.
struct SourceSpec {
    int source = 0;
    std::string sourcePath;  // empty: nothing to list
    std::vector<TaskSpec> tasks;
};

// A folder below which removable drives are mounted, and the levels below it at which a
// drive's mount point may sit (/media/X is level 1, /media/<user>/X level 2).
struct MountRoot {
    std::string path;
    std::vector<int> levels;
};

// /mnt/X, /media/X, /media/<user>/X and /run/media/<user>/X.
std::vector<MountRoot> DefaultMountRoots();
// The home folder of the user running the program ($HOME, else the password database).
std::string UserHomeFolder();

// What a run judges folders by beyond the tasks themselves; tests point them at test folders.
struct MachineFacts {
    std::vector<MountRoot> mountRoots = DefaultMountRoots();
    std::string homeFolder = UserHomeFolder();  // a backup folder here is never cleared
    // Learns what a backup folder's file system keeps of names and times, once per task.
    TargetTraits (*probeTarget)(const std::string& backupPath) = ProbeBackupFolder;
    // The same without writing anything, for a dry run: what the file system's type tells.
    TargetTraits (*guessTarget)(const std::string& backupPath) = GuessBackupFolderTraits;
};

// The threads that read statuses and copy files when `asked` are wanted; 0 asks for the
// default, one per core up to MaxDefaultFileWorkers.
inline constexpr unsigned MaxDefaultFileWorkers = 8;
unsigned FileWorkersFor(unsigned asked);

// How long a task may go without progress before its drive or share counts as not answering.
inline constexpr std::chrono::milliseconds DefaultAnswerLimit{60000};

// A snapshot of everything a run needs, built on the front end's thread; never changes.
struct RunJob {
    std::vector<SourceSpec> sources;
    unsigned fileWorkers = 0;  // threads that read statuses and copy; 0: FileWorkersFor(0)
    MachineFacts machine;
    // A task whose file operations make no progress for this long ends with DriveNotAnswering.
    std::chrono::milliseconds answerLimit = DefaultAnswerLimit;
    // Report what the run would do (OnFileEvent, counters, errors that can be known without
    // writing) and write nothing anywhere: no copy, folder, orphan record or probe file.
    bool dryRun = false;
    // Seconds since the epoch at which the run started: names this run's folder of kept
    // versions and is the "now" their ages are measured from. 0: the engine reads the clock.
    std::int64_t startedAt = 0;
};

enum class Phase {
    Listing,          // listing the source folder (the front end shows a busy cursor)
    Copying,          // the copy loop of a task
    PreparingClear,   // listing the backup folder before clearing (busy)
    ClearingFiles,    // the clearing loop over backup files
    ClearingFolders,  // the clearing loop over backup subfolders
};

// Where a run stands. Loops report when their whole percentage changes, and once more when
// they end (`ended`: the gauge is full, the text stays as it was).
struct Progress {
    Phase phase = Phase::Listing;
    int source = -1;
    int backup = -1;          // -1 while listing a source
    std::size_t count = 0;    // the number the loop's title shows: files listed, files or folders checked
    std::size_t item = 0;     // index of the item being worked on (the gauge's value)
    std::size_t items = 0;    // items in the loop (the gauge's range is items - 1)
    int percent = 0;          // (item + 1) * 100 / items
    bool ended = false;       // the loop is over
};

enum class ErrorKind {
    CopyFailed,         // path: the source file, other: its backup copy
    FolderNotCreated,   // path: the folder
    UnreadableFolder,   // path: the source folder that could not be listed (never quiet: the
                        // listing is shared by the source's tasks)
    UnreadableFile,     // path: a source file whose status could not be read; its copy stays
    FileNotDeleted,     // path: a backup file clearing could not delete
    FolderNotDeleted,   // path: a backup subfolder clearing could not remove
    RecordNotAFile,     // path: the orphan record, which is a folder, device, pipe or link
    RecordDamaged,      // path: the orphan record, unreadable or damaged: clearing ages start afresh
    RecordNotWritten,   // path: the orphan record, which could not be written
    SourceGoneNotCleared,  // path: the source folder, gone during the task: nothing was cleared
    BackupGoneNotCleared,  // path: the backup folder, which could not be opened to clear it
    DriveNotMounted,    // path: the mount-point folder that holds no drive: the task did nothing
    SameNameOnDrive,    // path: a source file not copied because the backup folder's drive does
                        // not tell its name from that of `other`, the source file copied instead
    DriveNotAnswering,  // path: the backup folder of a task whose file operations stopped making
                        // progress: the task was given up and cleared nothing
    VersionNotKept,     // path: a backup copy that could not be moved into the versions folder
                        // (`other`, where it was to go): it was neither replaced nor cleared
    FolderNamedLikeFile,  // path: a source file not copied because a folder above it has the same
                          // name on the backup folder's drive as the file `other`, copied instead
};

// Why a target refused a copy, where the system's error would say it in the driver's words.
enum class TargetRefusal {
    None,
    NameNotAllowed,  // characters, a trailing dot or space, an encoding the drive does not take
    NameTooLong,
    TooLarge,        // beyond the largest file the drive's file system holds
};

struct EngineError {
    ErrorKind kind = ErrorKind::CopyFailed;
    int source = -1;
    int backup = -1;
    std::string path;
    std::string other;
    int error = 0;       // errno, 0 when there is none
    TargetRefusal refusal = TargetRefusal::None;  // said instead of `error` when not None
    bool quiet = false;  // the task's "No warnings" switch
};

// What a run did (or, in a dry run, would do) to one entry of a backup folder.
enum class FileAction {
    CopiedNew,       // path: the new backup copy; other: its source file
    Replaced,        // path: the backup copy written over; other: its source file
    Versioned,       // path: the backup copy moved away before a replacement or instead of
                     // being cleared; other: where it went in the versions folder
    Cleared,         // path: a backup file deleted by clearing
    FolderRemoved,   // path: a backup subfolder removed by clearing
    VersionExpired,  // path: a kept version deleted because it is older than the task's limit
};

enum class FileReason {
    New,             // no backup copy yet
    TimeDiffers,
    SizeDiffers,
    TimeIgnored,     // the task copies every file, whatever the times say
    SourceGone,      // the source no longer has it (for `days` days)
    Excluded,        // the source has it, but the task's masks exclude it
    VersionAged,     // a kept version `days` days old
};

struct FileEvent {
    FileAction action = FileAction::CopiedNew;
    FileReason reason = FileReason::New;
    int source = -1;
    int backup = -1;
    std::string path;
    std::string other;
    long days = 0;  // SourceGone, VersionAged: how many whole days
};

struct TaskResult {
    int source = -1;
    int backup = -1;
    RunCounters counters;
    std::int64_t endedAt = 0;   // seconds since the epoch
    bool listedNothing = false; // the source was empty, missing or unreadable: nothing was done
    bool skipped = false;       // nothing done: no backup path, the backup folder is the source
                                // itself, or the run was cancelled while the source was listed
    bool cancelled = false;
    // The source or backup folder lies below a mount root, and the drive's mount-point folder
    // (`unmountedFolder`) is missing or holds no mounted drive: nothing was done, one error.
    bool driveNotMounted = false;
    std::string unmountedFolder;
    // Clearing is on, but the backup folder contains the source folder (or is "/" or the home
    // folder), so it holds more than the backup: the task copied and cleared nothing.
    bool clearingRefused = false;
    // The backup folder's drive refused the copies' permission bits; the copies stand.
    bool permissionsNotKept = false;
    // A file operation of the task made no progress for the run's answer limit: the task was
    // given up, its thread left behind; `counters` hold the errors reported until then.
    bool notAnswering = false;
};

class StuckWork;

struct RunReport {
    std::vector<TaskResult> tasks;  // in the order the tasks ran
    bool cancelled = false;
    // The threads of tasks given up as not answering; each ends once its file operation returns.
    std::vector<std::shared_ptr<StuckWork>> stuck;
};

// Set from any thread (or a signal handler: a lock-free atomic store), read by the engine
// before every item and between the chunks of a copy. Being asked is the engine's sign of
// progress: a task that stops asking waits on a file operation that does not return.
class CancelToken {
public:
    void Request() noexcept { m_requested.store(true, std::memory_order_relaxed); }
    bool Requested() const noexcept
    {
        m_asks.fetch_add(1, std::memory_order_relaxed);
        return m_requested.load(std::memory_order_relaxed);
    }
    void Reset() noexcept { m_requested.store(false, std::memory_order_relaxed); }
    // How often Requested was called so far.
    std::uint64_t Asks() const noexcept { return m_asks.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_requested{false};
    mutable std::atomic<std::uint64_t> m_asks{0};
};

// Called on engine threads: implementations are thread-safe and fast, never block, and never
// touch a window, the store or wxLog. The defaults do nothing.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void OnProgress(const Progress&) {}
    virtual void OnError(const EngineError&) {}
    // One per entry the run changes (or would change, in a dry run), after the change.
    virtual void OnFileEvent(const FileEvent&) {}
    virtual void OnTaskFinished(const TaskResult&) {}
};

// Runs the job to its end or until `cancel` is requested. Blocks the calling thread.
RunReport Run(const RunJob& job, RunObserver& observer, const CancelToken& cancel);

}  // namespace engine
