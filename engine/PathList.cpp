#include "engine/PathList.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// The top folder "" is not stored: it has this offset.
constexpr std::uint32_t TopFolder = TextChunks::NoOffset;

// memcmp over `size` bytes; an empty view may have no data at all.
int CompareStart(const char* a, const char* b, size_t size)
{
    return size == 0 ? 0 : std::memcmp(a, b, size);
}

int CompareBytes(std::string_view a, std::string_view b)
{
    const int c = CompareStart(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// `folder` is `inner` or a folder above it.
bool IsAtOrAbove(std::string_view folder, std::string_view inner)
{
    return inner.size() >= folder.size() && inner.compare(0, folder.size(), folder) == 0 &&
           (inner.size() == folder.size() || inner[folder.size()] == '/');
}

// Compares the texts a[0] + a[1] + a[2] and b[0] + b[1] + b[2] byte-wise.
int ComparePieces(const std::string_view (&a)[3], const std::string_view (&b)[3])
{
    size_t ia = 0, ib = 0;
    std::string_view pa = a[0], pb = b[0];
    for (;;) {
        while (pa.empty() && ia < 2)
            pa = a[++ia];
        while (pb.empty() && ib < 2)
            pb = b[++ib];
        if (pa.empty() || pb.empty())
            return pa.empty() ? (pb.empty() ? 0 : -1) : 1;
        const size_t n = std::min(pa.size(), pb.size());
        const int c = std::memcmp(pa.data(), pb.data(), n);
        if (c != 0)
            return c;
        pa.remove_prefix(n);
        pb.remove_prefix(n);
    }
}

}  // namespace

int ComparePath(std::string_view folder, std::string_view name, std::string_view otherFolder,
                std::string_view otherName)
{
    // Files of one folder: the names decide.
    if (folder.size() == otherFolder.size() && CompareStart(folder.data(), otherFolder.data(), folder.size()) == 0)
        return CompareBytes(name, otherName);
    const std::string_view a[3] = {folder, "/", name};
    const std::string_view b[3] = {otherFolder, "/", otherName};
    return ComparePieces(a, b);
}

int ComparePath(std::string_view folder, std::string_view name, std::string_view path)
{
    const int c = CompareStart(folder.data(), path.data(), std::min(folder.size(), path.size()));
    if (c != 0)
        return c;
    if (path.size() <= folder.size())
        return 1;  // the path ends within (or with) the folder: the entry is longer
    path.remove_prefix(folder.size());
    if (path[0] != '/')
        return static_cast<unsigned char>(path[0]) > '/' ? -1 : 1;
    return CompareBytes(name, path.substr(1));
}

std::uint32_t PathList::FolderOffset(std::string_view folder)
{
    while (!m_open.empty()) {
        const OpenFolder& top = m_open.back();
        const std::string_view stored(m_folders.At(top.offset), top.length);
        if (IsAtOrAbove(stored, folder)) {
            if (stored.size() == folder.size())
                return top.offset;
            break;
        }
        m_open.pop_back();
    }
    const std::uint32_t offset = m_folders.Append(folder);
    if (offset != TextChunks::NoOffset)
        m_open.push_back({offset, folder.size()});
    return offset;
}

bool PathList::Add(std::string_view folder, std::string_view name)
{
    if (name.empty() || name.find('/') != std::string_view::npos ||
        m_size >= std::numeric_limits<std::uint32_t>::max())
        return false;
    std::uint32_t folderOffset = TopFolder;
    if (!folder.empty()) {
        folderOffset = FolderOffset(folder);
        if (folderOffset == TextChunks::NoOffset)
            return false;
    }
    const std::uint32_t nameOffset = m_names.Append(name);
    if (nameOffset == TextChunks::NoOffset)
        return false;
    if (m_runs.empty() || m_runs.back().folder != folderOffset)
        m_runs.push_back({std::uint32_t(m_size), folderOffset});
    if (m_size % BlockSize == 0)
        m_blocks.push_back({nameOffset, std::uint32_t(m_runs.size() - 1)});
    ++m_size;
    return true;
}

bool PathList::Add(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return false;
    return Add(path.substr(0, slash), path.substr(slash + 1));
}

void PathList::Clear()
{
    m_names.Clear();
    m_folders.Clear();
    m_runs.clear();
    m_blocks.clear();
    m_open.clear();
    m_size = 0;
}

PathList::Cursor PathList::CursorAt(std::size_t i) const
{
    const Block& block = m_blocks[i / BlockSize];
    Cursor c{i / BlockSize * BlockSize, block.name, block.run};
    while (c.entry < i)
        Advance(c, std::strlen(m_names.At(c.name)));
    return c;
}

void PathList::Advance(Cursor& c, std::size_t nameLength) const
{
    c.name = m_names.Next(c.name, nameLength);
    ++c.entry;
    while (c.run + 1 < m_runs.size() && m_runs[c.run + 1].first <= c.entry)
        ++c.run;
}

PathList::Entry PathList::EntryOf(const Cursor& c) const
{
    const std::uint32_t folder = m_runs[c.run].folder;
    return Entry{folder == TopFolder ? std::string_view() : m_folders.View(folder), m_names.View(c.name)};
}

PathList::Entry PathList::At(std::size_t i) const
{
    return EntryOf(CursorAt(i));
}

std::string_view PathList::PathAt(std::size_t i, std::string& buffer) const
{
    const Entry e = At(i);
    buffer.assign(e.folder).append("/").append(e.name);
    return buffer;
}

bool PathList::Contains(std::string_view path) const
{
    // The last block whose first entry is not past `path`, then the entries of that block.
    size_t low = 0, high = m_blocks.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const Cursor first{mid * BlockSize, m_blocks[mid].name, m_blocks[mid].run};
        const Entry e = EntryOf(first);
        const int c = ComparePath(e.folder, e.name, path);
        if (c == 0)
            return true;
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == 0)
        return false;
    Cursor c{(low - 1) * BlockSize, m_blocks[low - 1].name, m_blocks[low - 1].run};
    for (;;) {
        const Entry e = EntryOf(c);
        const int order = ComparePath(e.folder, e.name, path);
        if (order >= 0)
            return order == 0;
        if (c.entry + 1 >= m_size || (c.entry + 1) % BlockSize == 0)
            return false;
        Advance(c, e.name.size());
    }
}

bool PathList::Contains(std::string_view folder, std::string_view name) const
{
    const Cursor c = LowerBound(folder, name);
    if (c.entry >= m_size)
        return false;
    const Entry e = EntryOf(c);
    return ComparePath(e.folder, e.name, folder, name) == 0;
}

PathList::Cursor PathList::LowerBound(std::string_view folder, std::string_view name) const
{
    // The blocks before `low` begin with an entry not past the path.
    size_t low = 0, high = m_blocks.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const Entry e = EntryOf(Cursor{mid * BlockSize, m_blocks[mid].name, m_blocks[mid].run});
        if (ComparePath(e.folder, e.name, folder, name) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == 0)
        return Cursor{0, m_size > 0 ? m_blocks[0].name : TextChunks::NoOffset, 0};
    Cursor c{(low - 1) * BlockSize, m_blocks[low - 1].name, m_blocks[low - 1].run};
    for (;;) {
        const Entry e = EntryOf(c);
        if (ComparePath(e.folder, e.name, folder, name) >= 0)
            return c;
        Advance(c, e.name.size());
        if (c.entry >= m_size)
            return c;
    }
}

PathList::Seeker::Seeker(const PathList& list)
    : m_list(list), m_at{0, list.m_size > 0 ? list.m_blocks[0].name : TextChunks::NoOffset, 0}, m_previous(m_at)
{
}

bool PathList::Seeker::Contains(std::string_view folder, std::string_view name)
{
    // Every entry before m_at is before the path last asked. A path not after the entry
    // before m_at comes out of order: look it up afresh.
    if (m_at.entry > 0) {
        const Entry before = m_list.EntryOf(m_previous);
        if (ComparePath(before.folder, before.name, folder, name) >= 0) {
            m_at = m_list.LowerBound(folder, name);
            if (m_at.entry > 0)
                m_previous = m_list.CursorAt(m_at.entry - 1);
        }
    }
    while (m_at.entry < m_list.m_size) {
        const Entry e = m_list.EntryOf(m_at);
        const int order = ComparePath(e.folder, e.name, folder, name);
        if (order >= 0)
            return order == 0;
        m_previous = m_at;
        m_list.Advance(m_at, e.name.size());
    }
    return false;
}

bool PathList::IsSorted() const
{
    std::string previous, current;
    for (size_t i = 0; i < m_size; ++i) {
        PathAt(i, current);
        if (i > 0 && CompareBytes(previous, current) > 0)
            return false;
        previous.swap(current);
    }
    return true;
}

void PathList::Retain(const std::vector<bool>& keep)
{
    if (m_size == 0)
        return;
    // Everything is rewritten in place, front to back: the kept entries, their runs and the
    // index never need more room than the entries read so far had, and nothing ahead of the
    // reader is touched (a run written at position r holds the folder of the run being read,
    // which is r or later).
    size_t kept = 0, runs = 0, blocks = 0;
    m_names.StartRewrite();
    Cursor c{0, m_blocks[0].name, 0};
    for (size_t i = 0; i < m_size; ++i) {
        const Cursor here = c;
        const size_t length = std::strlen(m_names.At(here.name));
        // The next entry is found before this one moves: moving never reaches past its end.
        if (i + 1 < m_size)
            Advance(c, length);
        if (i < keep.size() && !keep[i])
            continue;
        const std::uint32_t name = m_names.MoveDown(here.name, length);
        const std::uint32_t folder = m_runs[here.run].folder;
        if (runs == 0 || m_runs[runs - 1].folder != folder)
            m_runs[runs++] = Run{std::uint32_t(kept), folder};
        if (kept % BlockSize == 0)
            m_blocks[blocks++] = Block{name, std::uint32_t(runs - 1)};
        ++kept;
    }
    m_names.Cut();
    m_runs.resize(runs);
    m_blocks.resize(blocks);
    m_size = kept;
    m_open.clear();
}

}  // namespace engine
