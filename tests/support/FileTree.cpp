/*
 * Builds folder trees with predictable contents and times, and checks a backup by walking both
 * trees. The sorted relative paths are compared first; only when both lists agree are sizes,
 * whole-second modification times and bytes compared file by file.
 */
#include "FileTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/time.h>

namespace fs = std::filesystem;

void MakeTree(const wxString& root, int files, int bytes)
{
    const fs::path top(root.utf8_string());
    const std::string content(size_t(bytes), 'b');
    for (int i = 0; i < files; ++i) {
        const fs::path folder = top / ("d" + std::to_string(i / 200));
        // Files come in index order, so a folder is made just before its first file: file 199
        // still goes into d0, file 200 makes d1.
        if (i % 200 == 0)
            fs::create_directories(folder);
        const fs::path file = folder / ("f" + std::to_string(i) + ".dat");
        std::ofstream(file, std::ios::binary) << content;
        const struct timeval past[2] = {{1600000000 + i, 0}, {1600000000 + i, 0}};
        utimes(file.c_str(), past);
    }
}

std::vector<std::string> FilesBelow(const wxString& root)
{
    std::vector<std::string> found;
    const fs::path top(root.utf8_string());
    std::error_code ec;
    // With an error code a missing folder does not throw: the loop never starts and the list stays
    // empty.
    for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec))
            found.push_back(fs::relative(it->path(), top).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool IsMirrored(const wxString& source, const wxString& backup)
{
    const std::vector<std::string> files = FilesBelow(source);
    // An empty source counts as not mirrored, so a test cannot pass on a tree that was never made.
    if (files.empty() || files != FilesBelow(backup))
        return false;
    for (const std::string& file : files) {
        const std::string a = source.utf8_string() + "/" + file, b = backup.utf8_string() + "/" + file;
        struct stat sa, sb;
        if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0 || sa.st_size != sb.st_size ||
            sa.st_mtim.tv_sec != sb.st_mtim.tv_sec)
            return false;
        std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
        if (!std::equal(std::istreambuf_iterator<char>(fa), {}, std::istreambuf_iterator<char>(fb), {}))
            return false;
    }
    return true;
}
