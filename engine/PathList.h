// A compact list of relative file paths ("/a/b.txt") in byte-wise (strcmp) order, as a
// depth-first walk of a tree yields them. Each folder's path is kept once and per file only
// its name: a folder's files form runs of entries (split where the contents of its
// subfolders come between), and a small table gives each run's folder. An index entry every
// BlockSize entries finds any entry, so the list costs little more than the names it holds.
#pragma once

#include "engine/TextChunks.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PathList {
public:
    // An entry's full relative path is folder + "/" + name; the top folder is "".
    struct Entry {
        std::string_view folder;
        std::string_view name;
    };

    // Appends the file `name` in `folder` ("" or "/a/b"). Entries must come in byte-wise order
    // of their full paths. False (nothing added) when the name is empty or contains "/", a
    // text is longer than a chunk, or the list would pass 4 GiB of names or of folders.
    bool Add(std::string_view folder, std::string_view name);
    // The same for a relative path "/a/b.txt".
    bool Add(std::string_view path);
    void Clear();

    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    Entry At(std::size_t i) const;
    // Entry `i` as one path, built in `buffer`.
    std::string_view PathAt(std::size_t i, std::string& buffer) const;

    // Exact, case-sensitive look-up.
    bool Contains(std::string_view path) const;
    // The same for folder + "/" + name.
    bool Contains(std::string_view folder, std::string_view name) const;
    bool IsSorted() const;

    // Keeps the entries whose `keep` is true (one per entry), in their order, in place.
    void Retain(const std::vector<bool>& keep);

private:
    static constexpr std::size_t BlockSize = 16;

    struct Run {
        std::uint32_t first;   // the run's first entry
        std::uint32_t folder;  // offset of the folder's path in m_folders
    };
    struct Block {
        std::uint32_t name;  // offset of the name of entry BlockSize * block
        std::uint32_t run;   // the run that entry belongs to
    };
    // Walks entries in order from the start of a block.
    struct Cursor {
        std::size_t entry;
        std::uint32_t name;
        std::size_t run;
    };

public:
    class Seeker;

private:
    Cursor CursorAt(std::size_t i) const;
    // The first entry not before folder + "/" + name (entry == Size() when there is none).
    Cursor LowerBound(std::string_view folder, std::string_view name) const;
    void Advance(Cursor& c, std::size_t nameLength) const;
    Entry EntryOf(const Cursor& c) const;
    // The folder's offset in m_folders, storing it when it is not one of the open ones.
    std::uint32_t FolderOffset(std::string_view folder);

    TextChunks m_names;
    TextChunks m_folders;
    std::deque<Run> m_runs;
    std::deque<Block> m_blocks;
    std::size_t m_size = 0;
    // The folders of the last entry's path, top down, as stored: a walk coming back to a
    // folder after its subfolders reuses its stored path.
    struct OpenFolder {
        std::uint32_t offset;
        std::size_t length;
    };
    std::vector<OpenFolder> m_open;
};

// Exact look-ups of paths asked in ascending byte order, as a walk of a tree in the list's
// order asks them: the position only moves forward, so a whole walk costs one pass over the
// list and no path is built. A path asked out of order is still answered right, by a search.
// The list must not change while a seeker reads it.
class PathList::Seeker {
public:
    explicit Seeker(const PathList& list);

    bool Contains(std::string_view folder, std::string_view name);
    // The position of the entry last found by Contains.
    std::size_t Position() const { return m_at.entry; }

private:
    const PathList& m_list;
    Cursor m_at;         // the first entry not before the path last asked
    Cursor m_previous;   // the entry before m_at, when m_at.entry > 0
};

// Compares folder + "/" + name with `path` byte-wise, as strcmp would: < 0, 0 or > 0.
int ComparePath(std::string_view folder, std::string_view name, std::string_view path);
// Compares folder + "/" + name with otherFolder + "/" + otherName the same way.
int ComparePath(std::string_view folder, std::string_view name, std::string_view otherFolder,
                std::string_view otherName);

}  // namespace engine
