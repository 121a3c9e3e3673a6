#include "engine/TreeOrder.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Byte `i` of the entry's sort key: the name, then "/" for a folder, then the end (-1).
int KeyByte(const FolderEntry& e, size_t i)
{
    if (i < e.name.size())
        return static_cast<unsigned char>(e.name[i]);
    if (i == e.name.size() && e.kind == EntryKind::Folder)
        return '/';
    return -1;
}

}  // namespace

bool ComesBefore(const FolderEntry& a, const FolderEntry& b)
{
    const size_t common = std::min(a.name.size(), b.name.size());
    const int c = std::memcmp(a.name.data(), b.name.data(), common);
    if (c != 0)
        return c < 0;
    return KeyByte(a, common) < KeyByte(b, common);
}

void SortForWalk(std::vector<FolderEntry>& entries)
{
    std::sort(entries.begin(), entries.end(), ComesBefore);
}

}  // namespace engine
