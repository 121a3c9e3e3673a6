/*
 * Collects journal lines in memory and appends them to a file in batches, renaming the file aside
 * once it is large. Line fills m_buffer; Flush opens the file when needed, writes the whole buffer
 * and then checks the size, so a rotation falls between lines, not inside one. Open and
 * RotateIfFull call each other and share m_fd and m_size. A failure in any of these steps ends in
 * Fail, after which m_failed makes Line and Flush do nothing for the life of the object.
 */
#include "runs/RunJournal.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace {

constexpr std::size_t FlushAt = 64 * 1024;

// Makes `folder` and its missing parents, closed to others as the base directory rules ask.
int MakeFolders(const std::string& folder)
{
    // The search starts at 1 to skip the root slash: /a/b makes /a, then /a/b, where slash is npos
    // and substr takes the whole path.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            return 0;
    }
}

std::string LocalTime(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

bool WriteAll(int fd, std::string_view bytes, int& error)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and is reported as EIO, since repeating it might never
        // end.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string JournalPath(const char* stateHome, const char* home)
{
    std::string base;
    if (stateHome && stateHome[0] == '/')
        base = stateHome;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/state";
    else
        return "";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/brisvane/journal.log";
}

std::string JournalPathOfThisUser()
{
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        // getpwuid returns storage that a later call may overwrite; JournalPath copies the text
        // before this function returns.
        if (const passwd* user = ::getpwuid(::getuid()))
            home = user->pw_dir;
    }
    return JournalPath(std::getenv("XDG_STATE_HOME"), home);
}

RunJournal::RunJournal(std::string path, Limits limits, Clock clock)
    : m_path(std::move(path)), m_limits(limits), m_clock(clock)
{
}

RunJournal::~RunJournal()
{
    Flush();
    if (m_fd >= 0)
        ::close(m_fd);
}

void RunJournal::Line(std::string_view fields)
{
    if (m_failed)
        return;
    m_buffer += LocalTime(m_clock(nullptr));
    m_buffer += '\t';
    m_buffer += fields;
    m_buffer += '\n';
    if (m_buffer.size() >= FlushAt)
        Flush();
}

void RunJournal::Flush()
{
    // Open is tested last, so an empty buffer creates neither folder nor file.
    if (m_failed || m_buffer.empty() || !Open())
        return;
    int error = 0;
    if (!WriteAll(m_fd, m_buffer, error)) {
        Fail(m_path, error);
        return;
    }
    m_size += m_buffer.size();
    m_buffer.clear();
    RotateIfFull();
}

std::optional<JournalProblem> RunJournal::TakeProblem()
{
    return std::exchange(m_problem, std::nullopt);
}

bool RunJournal::Open()
{
    if (m_fd >= 0)
        return true;
    if (m_path.empty()) {
        Fail(m_path, ENOENT);
        return false;
    }
    const std::string folder = m_path.substr(0, m_path.rfind('/'));
    if (const int error = MakeFolders(folder)) {
        Fail(folder, error);
        return false;
    }
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0) {
        Fail(m_path, errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        Fail(m_path, EISDIR);
        return false;
    }
    m_size = static_cast<std::uint64_t>(status.st_size);
    RotateIfFull();
    // RotateIfFull may have failed and closed the descriptor, so success is read from m_fd.
    return m_fd >= 0;
}

// journal.log.<keep-1> -> journal.log.<keep>, ..., journal.log -> journal.log.1, then a new one.
void RunJournal::RotateIfFull()
{
    if (m_size < m_limits.rotateAt || m_limits.keep < 1)
        return;
    // Highest number first, so that no file is overwritten before it has moved: with keep 3, .2
    // replaces .3, then .1 becomes .2. ENOENT only means that there is no file of that number yet.
    for (int n = m_limits.keep - 1; n >= 1; --n) {
        const std::string from = m_path + "." + std::to_string(n);
        const std::string to = m_path + "." + std::to_string(n + 1);
        if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            Fail(from, errno);
            return;
        }
    }
    if (::rename(m_path.c_str(), (m_path + ".1").c_str()) != 0) {
        Fail(m_path, errno);
        return;
    }
    ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    // Starts the new file under the old name. The result is not needed here: a failure is already
    // recorded by Fail and leaves m_fd at -1.
    Open();
}

void RunJournal::Fail(std::string path, int error)
{
    m_failed = true;
    m_buffer.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        // Keeps the destructor from closing the same descriptor again.
        m_fd = -1;
    }
    m_problem = JournalProblem{std::move(path), error};
}
