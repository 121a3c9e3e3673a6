/*
 * Keeps a time for each orphaned path across runs, in one file in the root of the backup folder.
 * Load reads that file into the loaded entries; FirstFound and Keep then carry entries over into
 * the current set, and Forget removes them from both. Save writes the current set, joined by the
 * loaded one after an incomplete run, and skips the write when the disk already holds the same.
 * Load has to come first, since it clears whatever was gathered before.
 */
#include "engine/OrphanRecord.h"

#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// First line, then per entry: decimal seconds, a tab, the relative path, a zero byte (paths
// may hold any other byte, newlines included).
constexpr const char* Header = "brisvane orphans 1\n";

enum class ReadOutcome { Read, Missing, NotAFile, Failed, TooLarge };

// Reads the regular file `name` of `dirFd` whole, up to OrphanRecord::MaxBytes. Its kind is
// judged before it is opened: opening a device can have effects of its own.
ReadOutcome ReadRegularFileAt(int dirFd, const char* name, std::string& text, int& error)
{
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    if (!S_ISREG(st.st_mode))
        return ReadOutcome::NotAFile;
    if (std::size_t(st.st_size) > OrphanRecord::MaxBytes)
        return ReadOutcome::TooLarge;
    // The name may have changed hands since fstatat: O_NONBLOCK keeps the open from hanging on a
    // pipe, O_NOFOLLOW refuses a symbolic link, and the fstat below checks the kind again on the
    // descriptor itself.
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    ReadOutcome outcome = ReadOutcome::Read;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        outcome = ReadOutcome::NotAFile;  // replaced since it was looked at
    char buffer[65536];
    while (outcome == ReadOutcome::Read) {
        // A read may return fewer bytes than asked for, so only a result of 0 ends the file.
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            outcome = ReadOutcome::Failed;
        } else if (got == 0) {
            break;
        } else if (text.size() + size_t(got) > OrphanRecord::MaxBytes) {
            outcome = ReadOutcome::TooLarge;  // grew since it was looked at
        } else {
            text.append(buffer, size_t(got));
        }
    }
    close(fd);
    return outcome;
}

}  // namespace

std::string OrphanRecord::Encode(const std::map<std::string, std::int64_t>& entries)
{
    std::string text = Header;
    for (const auto& [relative, time] : entries) {
        text.append(std::to_string(time)).append("\t").append(relative);
        text.push_back('\0');
    }
    return text;
}

std::map<std::string, std::int64_t> OrphanRecord::Decode(const std::string& text)
{
    bool whole = false;
    return Decode(text, whole);
}

// Reads entries until the first malformed one and returns those before it. For "5", a tab, "/a"
// and a zero byte, the tab is at pos + 1 and the end at pos + 4, so the next entry starts at pos +
// 5.
std::map<std::string, std::int64_t> OrphanRecord::Decode(const std::string& text, bool& whole)
{
    std::map<std::string, std::int64_t> entries;
    whole = false;
    const std::string header = Header;
    if (text.compare(0, header.size(), header) != 0)
        return entries;
    size_t pos = header.size();
    while (pos < text.size()) {
        const size_t tab = text.find('\t', pos);
        const size_t end = text.find('\0', pos);
        // A tab beyond the zero byte belongs to a later entry, and a tab at pos means that the
        // number is missing.
        if (tab == std::string::npos || end == std::string::npos || tab > end || tab == pos)
            break;
        const std::string number = text.substr(pos, tab - pos);
        char* stop = nullptr;
        // strtoll reports overflow through errno but never resets it, so an old value would look
        // like a bad number.
        errno = 0;
        const long long time = std::strtoll(number.c_str(), &stop, 10);
        const std::string relative = text.substr(tab + 1, end - tab - 1);
        if (errno != 0 || *stop != '\0' || relative.empty() || relative[0] != '/')
            break;
        entries[relative] = std::int64_t(time);
        pos = end + 1;
    }
    // A break leaves pos at the start of the bad entry, short of the end. A header with no entries
    // counts as whole.
    whole = pos == text.size();
    return entries;
}

std::optional<OrphanRecord::Problem> OrphanRecord::Load(int rootFd)
{
    m_loaded.clear();
    m_current.clear();
    m_notAFile = m_damaged = false;
    std::string text;
    int error = 0;
    std::optional<Problem> problem;
    switch (ReadRegularFileAt(rootFd, FileName, text, error)) {
    case ReadOutcome::Missing:
        break;
    case ReadOutcome::NotAFile:
        m_notAFile = true;
        problem = Problem{ErrorKind::RecordNotAFile, 0};
        break;
    case ReadOutcome::Failed:
        problem = Problem{ErrorKind::RecordDamaged, error};
        break;
    case ReadOutcome::TooLarge:
        problem = Problem{ErrorKind::RecordDamaged, EFBIG};
        break;
    case ReadOutcome::Read: {
        bool whole = false;
        m_loaded = Decode(text, whole);
        // An empty record is what a crash during a quick save leaves: no damage worth a word.
        if (!whole && !text.empty())
            problem = Problem{ErrorKind::RecordDamaged, 0};
        break;
    }
    }
    // Makes the next Save write even if its entries equal those loaded; otherwise the bad file
    // would stay when nothing else changed.
    m_damaged = problem && !m_notAFile;
    m_onDisk = m_loaded;
    return problem;
}

std::int64_t OrphanRecord::FirstFound(const std::string& relative, std::int64_t now)
{
    const auto loaded = m_loaded.find(relative);
    // The loaded time wins: with 100 on record and now at 500, the result is 100 and the age keeps
    // growing across runs.
    const std::int64_t first = loaded != m_loaded.end() ? loaded->second : now;
    m_current[relative] = first;
    return first;
}

void OrphanRecord::Keep(const std::string& relative)
{
    // A path without a loaded entry gets none here, so its count does not start.
    const auto loaded = m_loaded.find(relative);
    if (loaded != m_loaded.end())
        m_current[relative] = loaded->second;
}

void OrphanRecord::Forget(const std::string& relative)
{
    m_current.erase(relative);
    // Left in m_loaded, the entry would return through the merge of an incomplete save. m_onDisk
    // still has it, which is how Save notices the removal.
    m_loaded.erase(relative);
}

bool OrphanRecord::Save(int rootFd, bool complete, int& error)
{
    if (m_notAFile)
        return true;  // said when it was loaded; what holds the name is not ours to replace
    // After a complete run this is the whole record, so loaded entries that were neither found nor
    // kept drop out.
    std::map<std::string, std::int64_t> entries = m_current;
    if (!complete)
        entries.insert(m_loaded.begin(), m_loaded.end());  // existing keys stay as found
    if (entries == m_onDisk && !m_damaged)
        return true;
    if (!WriteFileAtomically(rootFd, FileName, Encode(entries), error, complete))
        return false;
    // Updated only after a successful write, so that a later Save tries again after a failure.
    m_onDisk = entries;
    m_damaged = false;
    return true;
}

}  // namespace engine
