// The listing of a source folder: every file below it at all depths (hidden ones included,
// no folders), sorted byte-wise, made once per source per run and shared by its tasks.
#pragma once

#include "engine/Outcome.h"
#include "engine/PathList.h"
#include "platform/FileOps.h"

#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TaskScope;

class SourceListing {
public:
    // The source folder without one trailing "/" (UTF-8): full path = Root() + relative path.
    const std::string& Root() const { return m_root; }
    // The source folder's identity, when it could be read.
    const FileId* RootId() const { return m_hasRootId ? &m_rootId : nullptr; }

    size_t Size() const { return m_files.Size(); }
    bool Empty() const { return m_files.Empty(); }
    // The part below the source folder, beginning with "/", built in `buffer`.
    std::string_view Relative(size_t i, std::string& buffer) const { return m_files.PathAt(i, buffer); }
    std::string FullPath(size_t i) const;
    // Exact look-up of a relative path.
    bool Contains(std::string_view relative) const { return m_files.Contains(relative); }

    // True when `relative` is, or lies below, something the listing could not look into (a
    // folder it could not read, an entry whose status it could not read, a link cycle):
    // absence from the listing says nothing about such paths.
    bool IsBelowUnlisted(std::string_view relative) const;
    const std::vector<std::string>& Unlisted() const { return m_unlisted; }

    // The copy phase reads the entries and drops some in one pass (see PathList::Retain).
    PathList& Files() { return m_files; }
    const PathList& Files() const { return m_files; }

    // Files the copy phase found present but does not copy (empty, or not regular files): they
    // leave the list above but still exist, so their backup copies are never cleared. Added in
    // byte-wise order.
    void AddUncopied(const PathList::Entry& file) { m_uncopied.Add(file.folder, file.name); }
    const PathList& Uncopied() const { return m_uncopied; }
    // Listed and copied, or present and not copied.
    bool Present(std::string_view relative) const { return Contains(relative) || m_uncopied.Contains(relative); }

    void Clear();

private:
    friend class SourceWalk;

    std::string m_root;
    FileId m_rootId;
    bool m_hasRootId = false;
    PathList m_files;
    PathList m_uncopied;
    std::vector<std::string> m_unlisted;  // relative paths, sorted; "" is the whole folder
};

// Lists the source folder at `sourcePath` into `listing` (emptied first) and returns the
// number of files listed; 0 for an empty, missing or unreadable folder or an empty path.
// Links are followed, but no folder is entered twice on one path, so a link cycle ends.
// The folders `skipped` (the source's backup folders) are left out, and so is everything that
// resolves into them, so a backup inside its source never copies itself.
// With `scope`, folders that cannot be read are reported to it, and the walk stops as soon as
// the run is cancelled: `outcome` is then Cancelled and the listing is incomplete.
size_t ListSourceFolder(const std::string& sourcePath, SourceListing& listing, TaskScope* scope,
                        Outcome& outcome, const std::vector<std::string>& skipped = {});
// The same without reports or cancel.
size_t ListSourceFolder(const wxString& sourcePath, SourceListing& listing);

}  // namespace engine
