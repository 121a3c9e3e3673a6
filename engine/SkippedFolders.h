// The folders a source listing leaves out (the source's backup folders, when they lie inside
// it) and whatever in the source resolves into them, so a backup never copies itself.
#pragma once

#include "platform/FileOps.h"

#include <string>
#include <vector>

namespace engine {

class SkippedFolders {
public:
    // `folders` that exist are skipped; `sourcePath` is the folder being listed: what lies
    // inside it is never taken for a way into a skipped folder.
    SkippedFolders(const std::vector<std::string>& folders, const std::string& sourcePath);

    bool Empty() const { return m_ids.empty(); }
    // `id` is one of the skipped folders itself.
    bool IsSkipped(const FileId& id) const;
    // Entry `name` of the open folder `dirFd`, a link, resolves into a skipped folder (and not
    // back into the source).
    bool LeadsInto(int dirFd, const std::string& name) const;

private:
    std::vector<FileId> m_ids;
    std::vector<std::string> m_resolved;  // the skipped folders with links resolved
    std::string m_source;                 // the source folder with links resolved
};

}  // namespace engine
