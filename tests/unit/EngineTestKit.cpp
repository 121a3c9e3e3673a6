#include "EngineTestKit.h"

#include "engine/ExclusionMasks.h"
#include "engine/MirrorTask.h"

#include <wx/config.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool FakeRunView::IsRunPressed() const
{
    ++checks;
    return releaseAfterChecks < 0 || checks <= releaseAfterChecks;
}

TaskOptions ClearingNow()
{
    TaskOptions options;
    options.clear = true;
    options.clearDays = 0;
    return options;
}

EngineTest::EngineTest()
{
    records.Sources().Append("g0");
    sourcePath = Src();
    fs::create_directories(fs::path(Src().utf8_string()));
}

EngineTest::~EngineTest()
{
    activeExclusionList.clear();
}

wxString EngineTest::Src(const wxString& relative) const
{
    return relative.empty() ? scratch / "src" : scratch / ("src/" + relative);
}

wxString EngineTest::Dest(const wxString& relative) const
{
    return relative.empty() ? scratch / "dest" : scratch / ("dest/" + relative);
}

void EngineTest::SetTask(const TaskOptions& options, const wxString& backupPath, const wxString& source)
{
    task = options;
    if (!source.empty())
        sourcePath = source;
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/workingfolders/g0/path", sourcePath);
    config->Write("/workingfolders/g0/backupfolders/b0/path", backupPath.empty() ? Dest() : backupPath);
    records.AccessClear(0, 0, false, true, options.clear);
    records.AccessClearDays(0, 0, false, true, options.clearDays);
    records.AccessIgnoreFileTime(0, 0, false, true, options.ignoreFileTime);
    records.AccessExclude(0, 0, false, true, options.exclude);
    records.AccessExcludeText(0, 0, false, true, options.excludeText);
}

bool EngineTest::RunTask()
{
    if (!wxConfigBase::Get()->HasGroup("/workingfolders/g0/backupfolders/b0"))
        SetTask(task);
    // As the run driver does: the text read rebuilds the active masks.
    records.AccessExcludeText(0, 0, false, false, wxString());
    listedCount = ListSourceFolder(sourcePath, listing);
    return MirrorTask(view, 0, 0, sourcePath, listing, listedCount, task.exclude);
}

wxString EngineTest::StoredSummary()
{
    return records.StatusText(0, 0, false, false, "none");
}

RunCounters EngineTest::StoredCounts()
{
    RunCounters counts;
    counts.copied = counts.deleted = counts.errors = -1;
    const wxString summary = StoredSummary();
    std::sscanf(summary.utf8_str(), "%d copied, %d deleted, %d errors.", &counts.copied, &counts.deleted,
                &counts.errors);
    return counts;
}

std::int64_t MTime(const wxString& path)
{
    struct stat st;
    if (lstat(path.utf8_str(), &st) != 0)
        return -1;
    return st.st_mtim.tv_sec;
}

void SetMTime(const wxString& path, std::int64_t seconds)
{
    const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.utf8_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
}

std::int64_t Now()
{
    return std::int64_t(std::time(nullptr));
}

std::vector<std::string> TreeOf(const wxString& root)
{
    std::vector<std::string> paths;
    const fs::path base(root.utf8_string());
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string relative = it->path().lexically_relative(base).string();
        if (it->is_directory(ec) && !it->is_symlink(ec))
            relative += "/";
        paths.push_back(relative);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

mode_t ModeOf(const wxString& path)
{
    struct stat st;
    if (lstat(path.utf8_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

void MakeLink(const wxString& target, const wxString& link)
{
    fs::create_directories(fs::path(link.utf8_string()).parent_path());
    ASSERT_EQ(0, symlink(target.utf8_str(), link.utf8_str())) << link;
}

int RunAsNobody(const std::function<int()>& work)
{
    const struct passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return -1;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(255);
        const int result = work();
        fflush(nullptr);
        _exit(result & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

void GiveToNobody(const wxString& root)
{
    const struct passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nullptr, nobody);
    const fs::path base(root.utf8_string());
    ASSERT_EQ(0, lchown(base.c_str(), nobody->pw_uid, nobody->pw_gid));
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        ASSERT_EQ(0, lchown(it->path().c_str(), nobody->pw_uid, nobody->pw_gid)) << it->path();
}
