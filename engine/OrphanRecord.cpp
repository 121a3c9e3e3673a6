#include "engine/OrphanRecord.h"

#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// First line, then per entry: decimal seconds, a tab, the relative path, a zero byte (paths
// may hold any other byte, newlines included).
constexpr const char* Header = "brisvane orphans 1\n";

std::string ReadAllAt(int dirFd, const char* name)
{
    std::string text;
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    close(fd);
    return text;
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
    std::map<std::string, std::int64_t> entries;
    const std::string header = Header;
    if (text.compare(0, header.size(), header) != 0)
        return entries;
    size_t pos = header.size();
    while (pos < text.size()) {
        const size_t tab = text.find('\t', pos);
        const size_t end = text.find('\0', pos);
        if (tab == std::string::npos || end == std::string::npos || tab > end || tab == pos)
            break;
        const std::string number = text.substr(pos, tab - pos);
        char* stop = nullptr;
        errno = 0;
        const long long time = std::strtoll(number.c_str(), &stop, 10);
        const std::string relative = text.substr(tab + 1, end - tab - 1);
        if (errno != 0 || *stop != '\0' || relative.empty() || relative[0] != '/')
            break;
        entries[relative] = std::int64_t(time);
        pos = end + 1;
    }
    return entries;
}

void OrphanRecord::Load(int rootFd)
{
    m_loaded = Decode(ReadAllAt(rootFd, FileName));
    m_onDisk = m_loaded;
    m_current.clear();
}

std::int64_t OrphanRecord::FirstFound(const std::string& relative, std::int64_t now)
{
    const auto loaded = m_loaded.find(relative);
    const std::int64_t first = loaded != m_loaded.end() ? loaded->second : now;
    m_current[relative] = first;
    return first;
}

void OrphanRecord::Keep(const std::string& relative)
{
    const auto loaded = m_loaded.find(relative);
    if (loaded != m_loaded.end())
        m_current[relative] = loaded->second;
}

void OrphanRecord::Forget(const std::string& relative)
{
    m_current.erase(relative);
    m_loaded.erase(relative);
}

bool OrphanRecord::Save(int rootFd, bool complete)
{
    std::map<std::string, std::int64_t> entries = m_current;
    if (!complete)
        entries.insert(m_loaded.begin(), m_loaded.end());  // existing keys stay as found
    if (entries == m_onDisk)
        return true;
    int error = 0;
    return WriteFileAtomically(rootFd, FileName, Encode(entries), error, complete);
}
