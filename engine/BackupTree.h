// Folders below a backup folder, opened one name at a time from the backup folder down:
// a link below the backup folder is never followed, so nothing outside it is reached, and the
// guarded folder (the source folder, when the backup folder contains it) is never entered.
// The folders of the last path asked for stay open, so a walk in sorted order opens each
// folder once.
#pragma once

#include "platform/FileOps.h"

#include <string>
#include <string_view>
#include <vector>

class BackupTree {
public:
    // Opens the backup folder itself (links in `rootPath` are followed: the user chose it).
    BackupTree(const std::string& rootPath, const FileId* guard);
    ~BackupTree();
    BackupTree(const BackupTree&) = delete;
    BackupTree& operator=(const BackupTree&) = delete;

    // The backup folder as given.
    const std::string& RootPath() const { return m_rootPath; }
    bool IsGuarded(const FileId& id) const { return m_hasGuard && id == m_guard; }

    // Descriptor of the folder at `relative` ("" for the backup folder, else "/a/b"), owned by
    // the tree and valid until the next call. With `create`, missing folders are made (0777
    // less the umask). -1 with errno set when a part is missing, is not a real folder (a link
    // included) or is the guarded folder.
    int Folder(std::string_view relative, bool create);

private:
    struct Level {
        size_t end;  // length of m_openPath up to this folder
        int fd;
    };

    int OpenChild(int parentFd, const std::string& name, bool create);
    void PopTo(size_t levels);

    std::string m_rootPath;
    bool m_hasGuard = false;
    FileId m_guard;
    std::string m_openPath;  // relative path of the deepest open folder
    std::vector<Level> m_levels;  // the backup folder first; empty when it could not be opened
};
