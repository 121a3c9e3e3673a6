// kill -9 in the middle of a copy: every backup file is the old good copy or the complete
// new one, and the next run removes the leftover temporary file and finishes the job.
#include "AppFixture.h"

#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <csignal>
#include <fstream>

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr std::size_t BigBytes = std::size_t(512) << 20;  // long enough to be caught mid-copy

// Writes `bytes` bytes whose every 8-byte word holds its own offset (and `seed`), so any
// mixture of two versions is seen; the file gets an old time.
void WriteNumbered(const wxString& path, std::size_t bytes, std::uint64_t seed, time_t when)
{
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    std::vector<std::uint64_t> block(1 << 17);
    for (std::size_t done = 0; done < bytes; done += block.size() * 8) {
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = ((done / 8 + i) << 8) ^ seed;
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 8));
    }
    out.close();
    const struct timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.utf8_str(), times);
}

bool SameBytes(const wxString& a, const wxString& b)
{
    std::ifstream x(a.utf8_string(), std::ios::binary), y(b.utf8_string(), std::ios::binary);
    std::vector<char> bx(1 << 20), by(1 << 20);
    while (x && y) {
        x.read(bx.data(), std::streamsize(bx.size()));
        y.read(by.data(), std::streamsize(by.size()));
        if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin()))
            return false;
    }
    return x.eof() && y.eof();
}

// The names directly in `folder`, sorted.
std::vector<std::string> NamesIn(const wxString& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.utf8_str())) {
        while (const struct dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Temporary files directly in `folder`.
std::vector<std::string> TemporariesIn(const wxString& folder)
{
    std::vector<std::string> found;
    for (const std::string& path : NamesIn(folder)) {
        if (IsTemporaryName(path))
            found.push_back(path);
    }
    return found;
}

// Blocks until a temporary file in the folder watched by `notify` (creations and
// changes) holds more than `bytes` bytes, or `limitMs` passed. True when one did.
bool WaitForTemporaryFileAbove(int notify, const wxString& folder, off_t bytes, int limitMs)
{
    alignas(struct inotify_event) char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        struct pollfd p = {notify, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t got = read(notify, buffer, sizeof buffer);
        for (ssize_t pos = 0; pos < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + pos);
            struct stat st;
            if (event->len > 0 && IsTemporaryName(event->name) &&
                stat((folder + "/" + event->name).utf8_str(), &st) == 0 && st.st_size > bytes)
                return true;
            pos += ssize_t(sizeof(struct inotify_event) + event->len);
        }
    }
    return false;
}

using KillDuringCopyTest = AppFixture;

TEST_F(KillDuringCopyTest, OldOrNewCopyAfterKillNineAndTheNextRunFinishes)
{
    const wxString src = Folder("src"), out = Folder("out");
    const time_t old = 1600000000, now = 1700000000;
    WriteFile(src + "/a.txt", "new a");
    WriteFile(out + "/a.txt", "old a");
    SetAge(out + "/a.txt", 3600);
    WriteNumbered(out + "/big.bin", 1 << 20, 1, old);
    WriteFile(out + "/z.txt", "old z");
    SetAge(out + "/z.txt", 3600);
    WriteNumbered(src + "/big.bin", BigBytes, 2, now);
    WriteFile(src + "/z.txt", "new z");
    WriteFile(Folder("old-big.bin"), ReadFile(out + "/big.bin"));
    WriteIni(IniText().Source("s0", src).Task("s0", "b0", out, {{"checkboxstart", "1"}}));

    const int notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(notify, 0);
    ASSERT_GE(inotify_add_watch(notify, out.utf8_str(), IN_CREATE | IN_MODIFY), 0);
    {
        auto program = Start({"--once"});
        ASSERT_TRUE(WaitForTemporaryFileAbove(notify, out, 1 << 20, 60000)) << "the large copy did not begin";
        // The copy is made by the working child of the process that was started: stopping it
        // holds the copy where it is.
        const pid_t worker = program->WorkerPid();
        ASSERT_GT(worker, 0);
        kill(worker, SIGSTOP);
        // Caught in the middle: the temporary file is there and not yet complete.
        const std::vector<std::string> temporaries = TemporariesIn(out);
        ASSERT_EQ(1u, temporaries.size()) << "the copy ended before the program was stopped";
        struct stat st;
        ASSERT_EQ(0, stat((out + "/" + temporaries[0]).utf8_str(), &st));
        EXPECT_LT(std::size_t(st.st_size), BigBytes);
        program->Signal(SIGKILL);
        ASSERT_TRUE(program->WaitForExit());
        EXPECT_TRUE(program->KilledBySignal());
        // The child follows its parent a moment later, letting go of the instance lock; a start
        // before then would find the backup still running.
        ASSERT_TRUE(PollUntil([worker] { return ProcessGone(worker); }, std::chrono::seconds(10)));
    }
    close(notify);

    EXPECT_EQ("new a", ReadFile(out + "/a.txt"));
    EXPECT_TRUE(SameBytes(Folder("old-big.bin"), out + "/big.bin")) << "the old good copy is damaged";
    EXPECT_EQ("old z", ReadFile(out + "/z.txt"));
    EXPECT_EQ(1u, TemporariesIn(out).size());

    auto again = Start({"--once"});
    ASSERT_TRUE(again->WaitForExit(std::chrono::seconds(120)));
    EXPECT_FALSE(again->KilledBySignal()) << again->Stderr();
    EXPECT_EQ(0, again->ExitStatus()) << again->Stderr();
    EXPECT_TRUE(SameBytes(src + "/big.bin", out + "/big.bin"));
    EXPECT_EQ("new z", ReadFile(out + "/z.txt"));
    EXPECT_EQ(std::vector<std::string>(), TemporariesIn(out));
    EXPECT_EQ(std::vector<std::string>({"a.txt", "big.bin", "z.txt"}), NamesIn(out));
}

}  // namespace
