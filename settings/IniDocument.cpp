#include "settings/IniDocument.h"

#include "settings/IniSyntax.h"

#include <wx/crt.h>

#include <algorithm>

namespace {

// Names compare as the toolkit's INI store compares them, so groups list in the same order.
int CompareNames(const wxString& a, const wxString& b)
{
    return wxStricmp(a.wc_str(), b.wc_str());
}

bool NameBefore(const wxString& a, const wxString& b)
{
    return CompareNames(a, b) < 0;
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
    while (line != top && line != stop) {
        --line;
        if (auto found = find(line))
            return found;
    }
    return nullptr;
}

}  // namespace

// ---- IniGroup

std::vector<std::unique_ptr<IniGroup::Entry>>::iterator IniGroup::EntrySlot(const wxString& name)
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), name,
                            [](const std::unique_ptr<Entry>& e, const wxString& n) { return NameBefore(e->name, n); });
}

std::vector<std::unique_ptr<IniGroup>>::iterator IniGroup::GroupSlot(const wxString& name)
{
    return std::lower_bound(m_groups.begin(), m_groups.end(), name,
                            [](const std::unique_ptr<IniGroup>& g, const wxString& n) { return NameBefore(g->m_name, n); });
}

IniGroup::Entry* IniGroup::FindEntry(const wxString& name) const
{
    auto slot = const_cast<IniGroup*>(this)->EntrySlot(name);
    return slot != m_entries.end() && CompareNames((*slot)->name, name) == 0 ? slot->get() : nullptr;
}

IniGroup* IniGroup::FindGroup(const wxString& name) const
{
    auto slot = const_cast<IniGroup*>(this)->GroupSlot(name);
    return slot != m_groups.end() && CompareNames((*slot)->m_name, name) == 0 ? slot->get() : nullptr;
}

const wxString* IniGroup::FindValue(const wxString& name) const
{
    const Entry* entry = FindEntry(name);
    return entry ? &entry->value : nullptr;
}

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
        const Line line = m_lines.insert(m_lines.end(), std::move(clean.text));
        const IniLine& parsed = clean.parsed;
        switch (parsed.kind) {
        case IniLine::Blank:
            break;
        case IniLine::Header:
            current = m_root.get();
            for (const wxString& part : parsed.groupParts)
                current = &MakeGroup(*current, part);
            if (!current->m_header) {
                current->m_header = line;
                current->m_parent->m_lastGroup = current;
            }
            break;
        case IniLine::Entry:
            if (!current->FindEntry(parsed.key)) {
                auto entry = std::make_unique<IniGroup::Entry>(IniGroup::Entry{parsed.key, parsed.value, line});
                current->m_lastEntry = entry.get();
                current->m_entries.insert(current->EntrySlot(parsed.key), std::move(entry));
            }
            break;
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
    return GroupLine(group);
}

std::optional<IniDocument::Line> IniDocument::LastGroupLine(IniGroup& group)
{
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
    parent.m_groups.insert(parent.GroupSlot(name), std::move(group));
    return made;
}

void IniDocument::ShowGroup(IniGroup& group)
{
    GroupLine(group);
}

void IniDocument::SetValue(IniGroup& group, const wxString& name, const wxString& value)
{
    if (IniGroup::Entry* entry = group.FindEntry(name)) {
        // An unchanged value keeps its line as it was written, spacing and escapes included.
        if (entry->value == value)
            return;
        entry->value = value;
        *entry->line = EntryLine(entry->name, value);
        return;
    }
    const Line line = InsertAfter(LastEntryLine(group), EntryLine(name, value));
    auto entry = std::make_unique<IniGroup::Entry>(IniGroup::Entry{name, value, line});
    group.m_lastEntry = entry.get();
    group.m_entries.insert(group.EntrySlot(name), std::move(entry));
}

bool IniDocument::DeleteEntry(IniGroup& group, const wxString& name)
{
    auto slot = group.EntrySlot(name);
    if (slot == group.m_entries.end() || CompareNames((*slot)->name, name) != 0)
        return false;
    std::unique_ptr<IniGroup::Entry> entry = std::move(*slot);
    group.m_entries.erase(slot);
    if (group.m_lastEntry == entry.get()) {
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
    auto slot = parent.GroupSlot(name);
    if (slot == parent.m_groups.end() || CompareNames((*slot)->m_name, name) != 0)
        return false;
    std::unique_ptr<IniGroup> group = std::move(*slot);
    parent.m_groups.erase(slot);
    if (parent.m_lastGroup == group.get()) {
        // Only a group with a header is ever the last one.
        parent.m_lastGroup = FindAbove(*group->m_header, m_lines.begin(), parent.m_header, [&parent](Line line) {
            for (const auto& other : parent.m_groups) {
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
    if (!entry || group.FindEntry(newName))
        return false;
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
    auto slot = parent.GroupSlot(oldName);
    if (slot == parent.m_groups.end() || CompareNames((*slot)->m_name, oldName) != 0)
        return false;
    if (parent.FindGroup(newName))
        return false;
    std::unique_ptr<IniGroup> group = std::move(*slot);
    parent.m_groups.erase(slot);
    group->m_name = newName;
    IniGroup& renamed = *group;
    parent.m_groups.insert(parent.GroupSlot(newName), std::move(group));
    UpdateHeaders(renamed);
    return true;
}

void IniDocument::Clear()
{
    m_lines.clear();
    m_root.reset(new IniGroup(nullptr, wxString()));
}
