/*
 * Gives tests their own place on disk and the means to fill and inspect it, plus a wait that keeps
 * the window's events moving. ScopedSettings depends on the process-wide working directory, so two
 * of them must not overlap except strictly nested. When its folder is a ScratchDir, the settings
 * object must be destroyed first, so that the store is closed and the directory left before the
 * folder is removed.
 */
#include "TestSupport.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void MakeTreeWritable(const fs::path& root)
{
    // The root comes first: without read and search rights on it the iterator below could not open
    // it.
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    if (!fs::is_directory(fs::symlink_status(root, ec)))
        return;
    // The iterator enters a folder only on increment, after the loop body has added the rights, so
    // even a folder that a test locked is entered.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // fs::permissions follows links and would change the target, which may lie outside the
        // tree.
        if (it->is_symlink(ec))
            continue;
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

}  // namespace

ScratchDir::ScratchDir()
{
    static std::atomic<int> counter{0};
    const char* configured = std::getenv("BRISVANE_TEST_SCRATCH");
    const fs::path root = configured && *configured ? configured : BRISVANE_TEST_SCRATCH;
    fs::create_directories(root);
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one: process 4711 gets t4711_0, then t4711_1.
    const fs::path dir = root /
        ("t" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    m_path = wxString::FromUTF8(dir.string());
}

ScratchDir::~ScratchDir()
{
    const fs::path dir(m_path.utf8_string());
    MakeTreeWritable(dir);
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

ScopedSettings::ScopedSettings(const wxString& dir) : m_dir(dir), m_previousDir(wxGetCwd())
{
    // Must come before OpenSettingsFile(), which is not told the folder.
    wxSetWorkingDirectory(dir);
    m_config = OpenSettingsFile();
}

ScopedSettings::~ScopedSettings()
{
    delete m_config;
    wxSetWorkingDirectory(m_previousDir);
}

void ScopedSettings::Reopen()
{
    delete m_config;
    m_config = OpenSettingsFile();
}

wxString ScopedSettings::FilePath() const
{
    return m_dir + "/" + keys::FileName;
}

void WriteFile(const wxString& path, const std::string& content)
{
    const fs::path p(path.utf8_string());
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const wxString& path)
{
    // A missing file gives an empty string, just like an empty one; PathExists() tells them apart.
    std::ifstream in(fs::path(path.utf8_string()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool PathExists(const wxString& path)
{
    struct stat st;
    return lstat(path.utf8_str(), &st) == 0;
}

void SetAge(const wxString& path, long secondsAgo)
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct timeval times[2];
    times[0].tv_sec = times[1].tv_sec = now.tv_sec - secondsAgo;
    times[0].tv_usec = times[1].tv_usec = 0;
    // lutimes changes a link itself, not its target. A failed assertion leaves only this function;
    // the calling test goes on.
    ASSERT_EQ(0, lutimes(path.utf8_str(), times)) << path;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Asks once more after the limit, so a condition that came true during the last sleep
        // still counts.
        if (std::chrono::steady_clock::now() > end)
            return done();
        // With true, a nested call during another yield returns quietly instead of raising an
        // assertion.
        if (wxTheApp)
            wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
