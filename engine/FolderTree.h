// Folders below a root folder, opened one name at a time from the root down. The folders of
// the last path asked for stay open, so a walk in sorted order opens each folder once and
// names are looked up in their own folder, not along the whole path.
// On the backup side a link below the root is never followed, so nothing outside the backup
// folder is reached, and the guarded folder (the source folder, when the backup folder
// contains it) is never entered. On the source side links are followed.
#pragma once

#include "platform/FileOps.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FolderTree {
public:
    enum class Links { Refuse, Follow };

    // Opens the root folder itself (links in `rootPath` are followed: the user chose it).
    FolderTree(const std::string& rootPath, const FileId* guard, Links links = Links::Refuse);
    ~FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // The backup folder as given.
    const std::string& RootPath() const { return m_rootPath; }
    bool IsGuarded(const FileId& id) const { return m_hasGuard && id == m_guard; }

    // Descriptor of the folder at `relative` ("" for the root, else "/a/b"), owned by the tree
    // and valid until the next call. With `create`, missing folders are made (0777 less the
    // umask). -1 with errno set when a part is missing, is not a folder (or is a refused
    // link) or is the guarded folder. With `opened`, tells whether this call opened the
    // folder asked for (nothing has read its entries through the descriptor yet).
    int Folder(std::string_view relative, bool create, bool* opened = nullptr);
    // The last call of Folder failed because the folder asked for, or one above it, is the
    // guarded folder.
    bool RefusedGuarded() const { return m_refusedGuarded; }

private:
    struct Level {
        size_t end;  // length of m_openPath up to this folder
        int fd;
    };

    int OpenChild(int parentFd, const std::string& name, bool create);
    void PopTo(size_t levels);

    std::string m_rootPath;
    bool m_followLinks;
    bool m_hasGuard = false;
    FileId m_guard;
    bool m_refusedGuarded = false;
    std::string m_openPath;  // relative path of the deepest open folder
    std::vector<Level> m_levels;  // the backup folder first; empty when it could not be opened
};

}  // namespace engine
