/*
 * Keeps INI text as a linked list of lines and, beside it, a tree of groups whose headers and
 * entries hold iterators into that list. The constructor builds the tree from parsed lines in one
 * pass; later edits look a name up in the sorted vectors, then change tree and list together. New
 * lines find their place through LastGroupLine, LastEntryLine and GroupLine, which call one
 * another and create missing headers on the way. m_lastEntry and m_lastGroup mark where the next
 * line goes, so a deletion recomputes them while the old line is still in the list.
 */
#include "settings/IniDocument.h"

#include "settings/IniSyntax.h"

#include <algorithm>
#include <cwctype>

namespace {

// Names compare as the toolkit's INI store compares them (wcscasecmp, which lowers each
// character with towlower), so groups list in the same order; each name is lowered once,
// when it is stored or looked up.
std::wstring FoldedName(const wxString& name)
{
    std::wstring key = name.ToStdWstring();
    for (wchar_t& c : key)
        c = wchar_t(std::towlower(wint_t(c)));
    return key;
}

wxString EntryLine(const wxString& name, const wxString& value)
{
    return EscapeIniName(name) + "=" + EscapeIniValue(value);
}

wxString HeaderLine(const wxString& fullName)
{
    return "[" + EscapeIniName(fullName) + "]";
}

// Walks up from `line`, not past `top` or the header `stop`, to the first line for which
// `find` gives a non-null pointer, and gives that pointer.
template <typename Line, typename Find>
auto FindAbove(Line line, Line top, const std::optional<Line>& stop, Find find) -> decltype(find(line))
{
    // The starting line itself is not tested, but `top` and `stop` are when reached. An empty
    // `stop` equals no line, so the walk then runs to `top`.
    while (line != top && line != stop) {
        --line;
        if (auto found = find(line))
            return found;
    }
    return nullptr;
}

}  // namespace

// ---- IniGroup

IniGroup::IniGroup(IniGroup* parent, const wxString& name) : m_name(name), m_key(FoldedName(name)), m_parent(parent) {}

IniGroup::EntrySlot IniGroup::EntryPlace(const Key& key)
{
    // The first entry whose key is not less than `key`: either the match or the insertion point,
    // so callers must still compare keys.
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const std::unique_ptr<Entry>& e, const Key& k) { return e->key < k; });
}

IniGroup::GroupSlot IniGroup::GroupPlace(const Key& key)
{
    return std::lower_bound(m_groups.begin(), m_groups.end(), key,
                            [](const std::unique_ptr<IniGroup>& g, const Key& k) { return g->m_key < k; });
}

IniGroup::EntrySlot IniGroup::EntryNamed(const wxString& name)
{
    const Key key = FoldedName(name);
    const EntrySlot slot = EntryPlace(key);
    return slot != m_entries.end() && (*slot)->key == key ? slot : m_entries.end();
}

IniGroup::GroupSlot IniGroup::GroupNamed(const wxString& name)
{
    const Key key = FoldedName(name);
    const GroupSlot slot = GroupPlace(key);
    return slot != m_groups.end() && (*slot)->m_key == key ? slot : m_groups.end();
}

IniGroup::Entry* IniGroup::FindEntry(const wxString& name) const
{
    // The cast only lets the non-const slot search be shared; nothing is changed through it.
    auto* self = const_cast<IniGroup*>(this);
    const EntrySlot slot = self->EntryNamed(name);
    return slot != self->m_entries.end() ? slot->get() : nullptr;
}

IniGroup* IniGroup::FindGroup(const wxString& name) const
{
    auto* self = const_cast<IniGroup*>(this);
    const GroupSlot slot = self->GroupNamed(name);
    return slot != self->m_groups.end() ? slot->get() : nullptr;
}

const wxString* IniGroup::FindValue(const wxString& name) const
{
    const Entry* entry = FindEntry(name);
    return entry ? &entry->value : nullptr;
}

// Recurses up to the top level, whose empty name adds no slash, so "b" in "a" gives "a/b".
wxString IniGroup::FullName() const
{
    if (!m_parent)
        return wxString();
    const wxString above = m_parent->FullName();
    return above.empty() ? m_name : above + "/" + m_name;
}

// ---- IniDocument: reading

IniDocument::IniDocument(std::vector<CleanLine> lines) : m_root(new IniGroup(nullptr, wxString()))
{
    IniGroup* current = m_root.get();
    for (CleanLine& clean : lines) {
        // List iterators survive insertions and the erasing of other lines, which is why groups
        // and entries can keep them.
        const Line line = m_lines.insert(m_lines.end(), std::move(clean.text));
        const IniLine& parsed = clean.parsed;
        switch (parsed.kind) {
        case IniLine::Blank:
            break;
        case IniLine::Header:
            // Header names are full paths, so each one is resolved from the top level, not from
            // the group before it.
            current = m_root.get();
            for (const wxString& part : parsed.groupParts)
                current = &MakeGroup(*current, part);
            // "[a/b]" without "[a]" leaves "a" in the tree with no header. Lines are read
            // downwards, so the newest header is also its parent's last.
            if (!current->m_header) {
                current->m_header = line;
                current->m_parent->m_lastGroup = current;
            }
            break;
        case IniLine::Entry: {
            IniGroup::Key key = FoldedName(parsed.key);
            const IniGroup::EntrySlot slot = current->EntryPlace(key);
            if (slot == current->m_entries.end() || (*slot)->key != key)  // else kept the first time
                AddEntry(*current, slot, parsed.key, std::move(key), parsed.value, line);
            break;
        }
        case IniLine::BrokenHeader:
        case IniLine::Broken:
            break;  // kept as it stands; the cleaning made such lines comments
        }
    }
}

// ---- IniDocument: where lines go

IniDocument::Line IniDocument::InsertAfter(const std::optional<Line>& where, const wxString& text)
{
    return m_lines.insert(where ? std::next(*where) : m_lines.begin(), text);
}

std::optional<IniDocument::Line> IniDocument::GroupLine(IniGroup& group)
{
    // Also ends the recursion through LastGroupLine. For a new "a/b", placing "b" asks for the
    // last line of "a", which first writes "[a]"; "[a/b]" then goes below it.
    if (!group.m_parent)
        return std::nullopt;  // the top level has no header: its first lines go at the top
    if (!group.m_header) {
        IniGroup& parent = *group.m_parent;
        group.m_header = InsertAfter(LastGroupLine(parent), HeaderLine(group.FullName()));
        parent.m_lastGroup = &group;
    }
    return group.m_header;
}

std::optional<IniDocument::Line> IniDocument::LastEntryLine(IniGroup& group)
{
    if (group.m_lastEntry)
        return group.m_lastEntry->line;
    // Not a pure lookup: a group without entries or a header gets its header written here.
    return GroupLine(group);
}

std::optional<IniDocument::Line> IniDocument::LastGroupLine(IniGroup& group)
{
    // Follows the last subgroup down to its own last one, so a new sibling lands below the whole
    // nested block.
    if (group.m_lastGroup)
        return LastGroupLine(*group.m_lastGroup);
    return LastEntryLine(group);
}

// ---- IniDocument: changes

IniGroup& IniDocument::MakeGroup(IniGroup& parent, const wxString& name)
{
    if (IniGroup* found = parent.FindGroup(name))
        return *found;
    std::unique_ptr<IniGroup> group(new IniGroup(&parent, name));
    IniGroup& made = *group;
    parent.m_groups.insert(parent.GroupPlace(made.m_key), std::move(group));
    return made;
}

void IniDocument::AddEntry(IniGroup& group, IniGroup::EntrySlot slot, const wxString& name, IniGroup::Key key,
                           const wxString& value, Line line)
{
    auto entry = std::make_unique<IniGroup::Entry>(IniGroup::Entry{name, std::move(key), value, line});
    // Relies on `line` standing below the group's other entry lines, as it does both when reading
    // down the file and when SetValue appends.
    group.m_lastEntry = entry.get();
    group.m_entries.insert(slot, std::move(entry));
}

void IniDocument::ShowGroup(IniGroup& group)
{
    GroupLine(group);
}

void IniDocument::SetValue(IniGroup& group, const wxString& name, const wxString& value)
{
    IniGroup::Key key = FoldedName(name);
    const IniGroup::EntrySlot slot = group.EntryPlace(key);
    if (slot != group.m_entries.end() && (*slot)->key == key) {
        IniGroup::Entry& entry = **slot;
        // An unchanged value keeps its line as it was written, spacing and escapes included.
        if (entry.value == value)
            return;
        // The stored spelling of the name is kept: setting "KEY" where "Key" exists rewrites the
        // line as "Key=...".
        entry.value = value;
        *entry.line = EntryLine(entry.name, value);
        return;
    }
    // `slot` stays valid although lines and headers may be inserted first, because that leaves
    // m_entries untouched.
    AddEntry(group, slot, name, std::move(key), value, InsertAfter(LastEntryLine(group), EntryLine(name, value)));
}

bool IniDocument::DeleteEntry(IniGroup& group, const wxString& name)
{
    const IniGroup::EntrySlot slot = group.EntryNamed(name);
    if (slot == group.m_entries.end())
        return false;
    // Ownership is taken before the slot goes, since the entry's address and line are still needed
    // below.
    std::unique_ptr<IniGroup::Entry> entry = std::move(*slot);
    group.m_entries.erase(slot);
    if (group.m_lastEntry == entry.get()) {
        // m_entries is sorted by name and says nothing of line order, so the new last entry is
        // found by walking up the lines.
        group.m_lastEntry = FindAbove(entry->line, m_lines.begin(), group.m_header, [&group](Line line) {
            for (const auto& other : group.m_entries) {
                if (other->line == line)
                    return other.get();
            }
            return static_cast<IniGroup::Entry*>(nullptr);
        });
    }
    m_lines.erase(entry->line);
    return true;
}

// Leaves the group's iterators dangling, so the group must be discarded afterwards, as DeleteGroup
// does.
void IniDocument::RemoveLines(IniGroup& group)
{
    for (const auto& entry : group.m_entries)
        m_lines.erase(entry->line);
    for (const auto& sub : group.m_groups)
        RemoveLines(*sub);
    if (group.m_header)
        m_lines.erase(*group.m_header);
}

bool IniDocument::DeleteGroup(IniGroup& parent, const wxString& name)
{
    const IniGroup::GroupSlot slot = parent.GroupNamed(name);
    if (slot == parent.m_groups.end())
        return false;
    std::unique_ptr<IniGroup> group = std::move(*slot);
    parent.m_groups.erase(slot);
    if (parent.m_lastGroup == group.get()) {
        // Only a group with a header is ever the last one.
        parent.m_lastGroup = FindAbove(*group->m_header, m_lines.begin(), parent.m_header, [&parent](Line line) {
            for (const auto& other : parent.m_groups) {
                // A subgroup without a header holds an empty optional, which matches no line.
                if (other->m_header == line)
                    return other.get();
            }
            return static_cast<IniGroup*>(nullptr);
        });
    }
    RemoveLines(*group);
    return true;
}

bool IniDocument::RenameEntry(IniGroup& group, const wxString& oldName, const wxString& newName)
{
    const IniGroup::Entry* entry = group.FindEntry(oldName);
    // Names are compared folded, so a change of letter case alone also counts as taken and returns
    // false.
    if (!entry || group.FindEntry(newName))
        return false;
    // Copied because DeleteEntry destroys the entry. The renamed entry is then written after the
    // group's last remaining entry, not in its old place.
    const wxString value = entry->value;
    DeleteEntry(group, oldName);
    SetValue(group, newName, value);
    return true;
}

// Every group below a renamed one names it in its header, so each gets one.
void IniDocument::UpdateHeaders(IniGroup& group)
{
    **GroupLine(group) = HeaderLine(group.FullName());
    for (const auto& sub : group.m_groups)
        UpdateHeaders(*sub);
}

bool IniDocument::RenameGroup(IniGroup& parent, const wxString& oldName, const wxString& newName)
{
    const IniGroup::GroupSlot slot = parent.GroupNamed(oldName);
    if (slot == parent.m_groups.end())
        return false;
    if (parent.FindGroup(newName))
        return false;
    // Taken out and put back because m_groups is searched by key order; changing the key in place
    // could break that order. The object itself stays put, so pointers to it, such as m_lastGroup,
    // remain valid.
    std::unique_ptr<IniGroup> group = std::move(*slot);
    parent.m_groups.erase(slot);
    group->m_name = newName;
    group->m_key = FoldedName(newName);
    IniGroup& renamed = *group;
    parent.m_groups.insert(parent.GroupPlace(renamed.m_key), std::move(group));
    UpdateHeaders(renamed);
    return true;
}

// Destroys every group, so references obtained earlier, the one from Root() included, must not be
// used afterwards.
void IniDocument::Clear()
{
    m_lines.clear();
    m_root.reset(new IniGroup(nullptr, wxString()));
}
