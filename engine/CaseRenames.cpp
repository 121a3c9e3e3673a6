#include "engine/CaseRenames.h"

#include "engine/Engine.h"
#include "engine/NameFolding.h"
#include "engine/PathText.h"
#include "engine/ProgramEntries.h"
#include "engine/SourceListing.h"
#include "engine/TaskRun.h"
#include "engine/TaskScope.h"
#include "platform/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {

namespace {

struct CaseWalk {
    const FoldedSource& source;
    const FileId* guard;
    bool restoreTimes;
    bool renameFolders;
    const CancelToken& cancel;
    int renamed = 0;
};

// A rename to another spelling of the same name does nothing where the drive takes both for
// one entry, so it goes through a name of its own. Left behind by a killed run, that name is
// an ordinary backup entry without a source, which clearing removes in time.
bool RenameInCase(int dirFd, const std::string& from, const std::string& to, bool restoreTimes)
{
    // Read before the first rename, since the drive may stamp the file with a new time during it.
    FileStatus before;
    int error = 0;
    if (!ReadStatusAt(dirFd, from.c_str(), false, before, error))
        return false;
    const std::string between = ".brisvane-case-" + to;
    if (renameat(dirFd, from.c_str(), dirFd, between.c_str()) != 0)
        return false;
    if (renameat(dirFd, between.c_str(), dirFd, to.c_str()) != 0) {
        // The old name is put back so that the copy does not stay under the in-between name.
        renameat(dirFd, between.c_str(), dirFd, from.c_str());
        return false;
    }
    if (restoreTimes && before.kind == EntryKind::Regular) {
        // UTIME_OMIT leaves the access time as it is; only the modification time is set back.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {before.mtimeSeconds, before.mtimeNanoseconds}};
        utimensat(dirFd, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    return true;
}

void Walk(CaseWalk& walk, int fd, const std::string& relative)
{
    std::vector<FolderEntry> entries;
    int error = 0;
    // The whole listing is read before anything is renamed, so the renames below cannot disturb
    // the reading.
    ReadFolderEntries(fd, entries, error, true);
    for (const FolderEntry& entry : entries) {
        if (walk.cancel.Requested())
            return;
        if (IsProgramEntry(relative, entry.name))
            continue;
        const std::string path = relative + "/" + entry.name;
        const std::string* source = walk.source.SourceOf(path);
        if (!source)
            continue;  // nothing of the source is spelled so: nothing below it to fix either
        std::string name = entry.name;
        FileStatus status;
        const bool isFolder = entry.kindKnown ? entry.kind == EntryKind::Folder
                                              : ReadStatusAt(fd, name.c_str(), false, status, error) &&
                                                    status.kind == EntryKind::Folder;
        // Only the last name may differ. With the source "/docs/A.txt", the entry "/docs/a.txt" is
        // renamed, but "/Docs/a.txt" under a folder that kept its spelling is not, as the parents
        // differ.
        if (*source != path && ParentOf(*source) == relative && (walk.renameFolders || !isFolder)) {
            const std::string wanted(NameOf(*source));
            if (RenameInCase(fd, name, wanted, walk.restoreTimes)) {
                // After a failed rename the old name stays in use, so a folder can still be opened
                // and walked.
                name = wanted;
                ++walk.renamed;
            }
        }
        if (!isFolder)
            continue;
        const int child = OpenFolderAt(fd, name.c_str(), false);
        if (child < 0)
            continue;
        // The guard is recognised by file identity, so its spelling in the backup does not matter.
        if (ReadStatusOf(child, status) && !(walk.guard && status.id == *walk.guard))
            Walk(walk, child, relative + "/" + name);
        // Reached after a cancelled walk below as well, so each level closes the child it opened.
        CloseFd(child);
    }
}

}  // namespace

int RenameToSourceCase(const TaskRun& run)
{
    const std::string& backupPath = run.task.backupPath;
    const int root = OpenFolderAt(AT_FDCWD, backupPath.c_str(), true);
    if (root < 0)
        return 0;
    CaseWalk walk{*run.folded, run.listing.RootId(), run.target.renameSetsTime, run.target.folderRenameKeepsContents,
                  run.scope.Token()};
    Walk(walk, root, std::string());
    CloseFd(root);
    return walk.renamed;
}

}  // namespace engine
