// Brisvane.ini as its lines, with the groups and entries they make. Every line stays as it was
// read, comments and blank lines included; a change rewrites, adds or removes only the lines of
// what changed, so a file with no changes is written back as the same text.
//
// Where new lines go (so that a file grows the way it was laid out):
//  - a new entry after the last entry of its group, or right after the group's header;
//  - a new group's header after everything of its parent's last subgroup, or after the parent's
//    last entry, or after the parent's header; headers of the groups above it come first, so
//    "[a/b]" is always preceded somewhere by "[a]";
//  - a group or entry of the top level with nothing to follow goes at the very top, never
//    under another group's header.
// Deleting a group removes its header and entry lines and those of its subgroups; the comments
// among them stay.
#pragma once

#include "settings/IniCleaning.h"

#include <wx/string.h>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IniGroup {
public:
    const wxString& Name() const { return m_name; }
    IniGroup* Parent() const { return m_parent; }
    bool IsEmpty() const { return m_entries.empty() && m_groups.empty(); }

    // Subgroups and entries in the order of their names, letter case ignored.
    size_t GroupCount() const { return m_groups.size(); }
    const IniGroup& GroupAt(size_t n) const { return *m_groups[n]; }
    size_t EntryCount() const { return m_entries.size(); }
    const wxString& EntryNameAt(size_t n) const { return m_entries[n]->name; }

    // Letter case is ignored in names; nullptr when there is none.
    IniGroup* FindGroup(const wxString& name) const;
    const wxString* FindValue(const wxString& name) const;

private:
    friend class IniDocument;
    using Line = std::list<wxString>::iterator;
    // A name in the form names are compared in (see FoldedName in the .cpp file).
    using Key = std::wstring;
    struct Entry {
        wxString name;
        Key key;
        wxString value;
        Line line;
    };
    using EntrySlot = std::vector<std::unique_ptr<Entry>>::iterator;
    using GroupSlot = std::vector<std::unique_ptr<IniGroup>>::iterator;

    IniGroup(IniGroup* parent, const wxString& name);
    Entry* FindEntry(const wxString& name) const;
    // Where an entry or subgroup of `key` is, or would go.
    EntrySlot EntryPlace(const Key& key);
    GroupSlot GroupPlace(const Key& key);
    // The slot of the entry or subgroup `name`, or end() when there is none.
    EntrySlot EntryNamed(const wxString& name);
    GroupSlot GroupNamed(const wxString& name);
    wxString FullName() const;  // "a/b"; "" for the top level

    wxString m_name;
    Key m_key;
    IniGroup* m_parent;
    std::vector<std::unique_ptr<Entry>> m_entries;     // sorted by name
    std::vector<std::unique_ptr<IniGroup>> m_groups;   // sorted by name
    std::optional<Line> m_header;                      // none until the group has a "[...]" line
    Entry* m_lastEntry = nullptr;                      // the entry whose line comes last
    IniGroup* m_lastGroup = nullptr;                   // the subgroup whose header comes last
};

class IniDocument {
public:
    // `lines` as IniCleaning leaves them, each with what it reads as: each reads without a
    // fault, and no group or key of a group is named twice (a repeated key would only be kept
    // the first time).
    explicit IniDocument(std::vector<CleanLine> lines = {});
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    IniGroup& Root() { return *m_root; }
    const IniGroup& Root() const { return *m_root; }

    // The subgroup `name` of `parent`, made in memory when there is none; it gets lines only
    // when something is written into it.
    IniGroup& MakeGroup(IniGroup& parent, const wxString& name);
    // Gives `group` its header line (and the groups above it theirs) when it has none.
    void ShowGroup(IniGroup& group);
    void SetValue(IniGroup& group, const wxString& name, const wxString& value);
    bool DeleteEntry(IniGroup& group, const wxString& name);
    bool DeleteGroup(IniGroup& parent, const wxString& name);
    bool RenameEntry(IniGroup& group, const wxString& oldName, const wxString& newName);
    bool RenameGroup(IniGroup& parent, const wxString& oldName, const wxString& newName);
    void Clear();

    const std::list<wxString>& Lines() const { return m_lines; }

private:
    using Line = IniGroup::Line;
    std::optional<Line> GroupLine(IniGroup& group);
    std::optional<Line> LastEntryLine(IniGroup& group);
    std::optional<Line> LastGroupLine(IniGroup& group);
    Line InsertAfter(const std::optional<Line>& where, const wxString& text);
    // Adds the entry of `line` to `group` at `slot` (its place by `key`), as the group's last line.
    void AddEntry(IniGroup& group, IniGroup::EntrySlot slot, const wxString& name, IniGroup::Key key,
                  const wxString& value, Line line);
    void RemoveLines(IniGroup& group);
    void UpdateHeaders(IniGroup& group);

    std::list<wxString> m_lines;
    std::unique_ptr<IniGroup> m_root;
};
