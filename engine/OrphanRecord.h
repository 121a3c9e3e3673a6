// When each backup file was first found without its source file (gone, or excluded), so that
// the clearing age counts from then and every file gets its days of grace after it
// disappears. Kept per backup folder in a hidden file in its root, which copying and clearing
// never touch.
#pragma once

#include "engine/Engine.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

class OrphanRecord {
public:
    // The record's file name in the root of the backup folder.
    static constexpr const char* FileName = ".brisvane-orphans";

    // What is wrong with a record found on disk, to be named as one error of the task.
    struct Problem {
        ErrorKind kind;  // RecordNotAFile or RecordDamaged
        int error = 0;           // errno of a failed read, EFBIG for a record beyond any size it reaches
    };

    // Reads the record of the backup folder `rootFd`; a missing, empty or damaged record reads
    // as empty (or up to the damage), so counts start afresh rather than early. Only a regular
    // file is read (a pipe or device in its place never blocks or floods the run), and it is
    // left as it is when it is none; a damaged one is replaced at the next save.
    std::optional<Problem> Load(int rootFd);

    // The time `relative` was first found orphaned; `now` is recorded when it was not yet.
    std::int64_t FirstFound(const std::string& relative, std::int64_t now);
    // Keeps the record of `relative` as it was (nothing can be said about it this run).
    void Keep(const std::string& relative);
    // Entries neither found nor kept since Load are dropped when the record is saved: their
    // files came back or are gone from the backup folder. `Forget` drops one at once.
    void Forget(const std::string& relative);

    // Writes the record when it changed, atomically. With `complete` false (the clearing
    // stopped early) entries not reached are kept as they were, and the write does not wait
    // for the disk, so a cancel ends at once: a record lost in a crash only makes counts start
    // afresh (later, never earlier). False, with errno in `error`, when it could not be written.
    // Nothing is written over something in its place that is not a file.
    bool Save(int rootFd, bool complete, int& error);

    // The file's bytes for `entries`, and back; exposed for tests. `whole` tells whether the
    // text was read to its end without damage.
    static std::string Encode(const std::map<std::string, std::int64_t>& entries);
    static std::map<std::string, std::int64_t> Decode(const std::string& text);
    static std::map<std::string, std::int64_t> Decode(const std::string& text, bool& whole);

    // A record larger than this is taken for damaged rather than read (about a million entries).
    static constexpr std::size_t MaxBytes = std::size_t(256) << 20;

private:
    bool m_notAFile = false;  // something else holds the record's name: left alone
    bool m_damaged = false;   // rewritten at the next save
    std::map<std::string, std::int64_t> m_onDisk;
    std::map<std::string, std::int64_t> m_loaded;  // less the entries forgotten since
    std::map<std::string, std::int64_t> m_current;
};

}  // namespace engine
