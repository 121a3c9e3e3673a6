// When each backup file was first found without its source file (gone, or excluded), so that
// the clearing age counts from then and every file gets its days of grace after it
// disappears. Kept per backup folder in a hidden file in its root, which copying and clearing
// never touch.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class OrphanRecord {
public:
    // The record's file name in the root of the backup folder.
    static constexpr const char* FileName = ".brisvane-orphans";

    // Reads the record of the backup folder `rootFd`; a missing or damaged record reads as
    // empty (or up to the damage), so counts start afresh rather than early.
    void Load(int rootFd);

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
    // afresh (later, never earlier). False when it could not be written.
    bool Save(int rootFd, bool complete);

    // The file's bytes for `entries`, and back; exposed for tests.
    static std::string Encode(const std::map<std::string, std::int64_t>& entries);
    static std::map<std::string, std::int64_t> Decode(const std::string& text);

private:
    std::map<std::string, std::int64_t> m_onDisk;
    std::map<std::string, std::int64_t> m_loaded;  // less the entries forgotten since
    std::map<std::string, std::int64_t> m_current;
};
