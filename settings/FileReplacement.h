// Replacing a file's content so that a failure at any point leaves the old file as it was:
// the new content goes into a temporary file beside it, is synced to disk and renamed over
// the old one. A path that is a symbolic link is written through to the file it points to.
#pragma once

#include <string>

struct ReplaceResult {
    bool ok = true;
    int error = 0;  // errno of the step that failed
};

ReplaceResult ReplaceFileContent(const std::string& path, const std::string& content);

// Where `path` leads after following its symbolic links (at most 40), the last one may be
// dangling; `path` itself when it is no link.
std::string FollowLinks(const std::string& path);
