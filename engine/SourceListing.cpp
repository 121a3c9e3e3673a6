#include "engine/SourceListing.h"

#include "engine/PathText.h"
#include "engine/Engine.h"
#include "engine/SkippedFolders.h"
#include "engine/TaskScope.h"
#include "engine/TreeOrder.h"

#include <algorithm>

#include <fcntl.h>

namespace engine {

std::string SourceListing::FullPath(size_t i) const
{
    std::string relative;
    Relative(i, relative);
    return m_root + relative;
}

bool SourceListing::IsBelowUnlisted(std::string_view relative) const
{
    if (m_unlisted.empty())
        return false;
    const auto recorded = [this](std::string_view p) {
        return std::binary_search(m_unlisted.begin(), m_unlisted.end(), p,
                                  [](std::string_view a, std::string_view b) { return a < b; });
    };
    if (recorded(std::string_view()))
        return true;
    // Each ancestor "/a", "/a/b", ... and the path itself.
    for (size_t slash = relative.find('/', 1); slash != std::string_view::npos;
         slash = relative.find('/', slash + 1)) {
        if (recorded(relative.substr(0, slash)))
            return true;
    }
    return recorded(relative);
}

void SourceListing::Clear()
{
    m_root.clear();
    m_hasRootId = false;
    m_files.Clear();
    m_uncopied.Clear();
    m_unlisted.clear();
}

// The depth-first walk of a source folder that fills a listing.
class SourceWalk {
public:
    SourceWalk(SourceListing& listing, TaskScope* scope, const SkippedFolders& skipped)
        : m_listing(listing), m_scope(scope), m_skipped(skipped)
    {
    }

    bool Interrupted() const { return m_interrupted; }

    void Run(const std::string& sourcePath)
    {
        m_listing.m_root = FolderPrefix(sourcePath);
        const int fd = OpenFolderAt(AT_FDCWD, sourcePath.c_str(), true);
        if (fd < 0) {
            ReportUnreadable(sourcePath);
            return;
        }
        FileStatus status;
        if (ReadStatusOf(fd, status)) {
            m_listing.m_rootId = status.id;
            m_listing.m_hasRootId = true;
        }
        WalkFolder(fd, status.id);
        std::sort(m_listing.m_unlisted.begin(), m_listing.m_unlisted.end());
    }

private:
    // Lists the open folder `fd` (closed here), whose relative path is m_relative.
    void WalkFolder(int fd, FileId id)
    {
        m_ancestors.push_back(id);
        std::vector<FolderEntry> entries;
        int error = 0;
        if (!ReadFolderEntries(fd, entries, error, true)) {
            ReportUnreadable(m_listing.m_root + m_relative);
            MarkUnlisted(std::string_view());
        }
        ResolveKinds(fd, entries);
        // The walk order is the byte-wise order of full paths that the listing keeps.
        SortForWalk(entries);
        for (const FolderEntry& entry : entries) {
            if (m_full || StopRequested())
                break;
            if (entry.kind != EntryKind::Folder) {
                if (!m_listing.m_files.Add(m_relative, entry.name))
                    Overflow();
                continue;
            }
            const size_t mark = m_relative.size();
            m_relative.append("/").append(entry.name);
            EnterFolder(fd, entry.name);
            m_relative.resize(mark);
        }
        CloseFd(fd);
        m_ancestors.pop_back();
    }

    // Links are followed: each entry counts as what it leads to. One whose status cannot be
    // read is left out and remembered, unless it is simply gone (a dangling link). Links into
    // a skipped folder are left out.
    void ResolveKinds(int fd, std::vector<FolderEntry>& entries)
    {
        auto unresolved = [&](FolderEntry& e) {
            if (e.kindKnown && e.kind != EntryKind::Link)
                return false;
            if (m_skipped.LeadsInto(fd, e.name))
                return true;
            FileStatus status;
            int error = 0;
            if (ReadStatusAt(fd, e.name.c_str(), true, status, error)) {
                e.kind = status.kind == EntryKind::Folder ? EntryKind::Folder : EntryKind::Regular;
                e.kindKnown = true;
                return false;
            }
            if (!IsMissingError(error))
                MarkUnlisted("/" + e.name);
            return true;
        };
        entries.erase(std::remove_if(entries.begin(), entries.end(), unresolved), entries.end());
    }

    void EnterFolder(int parentFd, const std::string& name)
    {
        // Kept versions are never copied into a backup of a backup folder.
        if (name == VersionsFolderName)
            return;
        const int fd = OpenFolderAt(parentFd, name.c_str(), true);
        FileStatus status;
        if (fd < 0 || !ReadStatusOf(fd, status)) {
            CloseFd(fd);
            ReportUnreadable(m_listing.m_root + m_relative);
            MarkUnlisted(std::string_view());
            return;
        }
        // A folder already on the current path is reached through a link cycle.
        if (std::find(m_ancestors.begin(), m_ancestors.end(), status.id) != m_ancestors.end()) {
            CloseFd(fd);
            MarkUnlisted(std::string_view());
            return;
        }
        if (m_skipped.IsSkipped(status.id)) {
            CloseFd(fd);
            return;
        }
        WalkFolder(fd, status.id);
    }

    // Records m_relative + `tail` as a path the listing could not look into.
    void MarkUnlisted(std::string_view tail)
    {
        std::string path = m_relative;
        path.append(tail);
        m_listing.m_unlisted.push_back(std::move(path));
    }

    // The listing cannot grow further: treat the whole folder as not listed.
    void Overflow()
    {
        m_full = true;
        m_listing.m_unlisted.push_back(std::string());
    }

    // A cancelled run stops the walk; the cheap check runs before every entry.
    bool StopRequested()
    {
        if (!m_interrupted && m_scope && m_scope->Cancelled())
            m_interrupted = true;
        return m_interrupted;
    }

    void ReportUnreadable(const std::string& folder)
    {
        // The listing is shared by the source's tasks: its reports are never quiet.
        if (m_scope)
            m_scope->Error(ErrorKind::UnreadableFolder, folder.empty() ? std::string("/") : folder,
                           std::string(), 0, true);
    }

    SourceListing& m_listing;
    TaskScope* m_scope;
    const SkippedFolders& m_skipped;
    std::string m_relative;
    std::vector<FileId> m_ancestors;
    bool m_full = false;
    bool m_interrupted = false;
};

size_t ListSourceFolder(const std::string& sourcePath, SourceListing& listing, TaskScope* scope,
                        Outcome& outcome, const std::vector<std::string>& skipped)
{
    listing.Clear();
    outcome = Outcome::Done;
    if (sourcePath.empty())
        return 0;
    const SkippedFolders skippedFolders(skipped, sourcePath);
    SourceWalk walk(listing, scope, skippedFolders);
    walk.Run(sourcePath);
    outcome = walk.Interrupted() ? Outcome::Cancelled : Outcome::Done;
    return listing.Size();
}

size_t ListSourceFolder(const wxString& sourcePath, SourceListing& listing)
{
    Outcome outcome = Outcome::Done;
    return ListSourceFolder(PathToBytes(sourcePath), listing, nullptr, outcome);
}

}  // namespace engine
