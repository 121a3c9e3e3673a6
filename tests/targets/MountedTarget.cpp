/*
 * Builds a small file system or a private SSH share under a work folder and mounts it through a
 * FUSE driver, by running the system's own tools. Mount() checks the prerequisites, makes the
 * image or server and then calls MountOnce(), which Remount() uses again on the same data. What
 * has been set up is recorded in the object as it appears, so the destructor can undo a
 * half-finished set-up as well as a complete one. The output of the tools collects in mount.log in
 * the work folder.
 */
#include "MountedTarget.h"

#include "ChildProcess.h"
#include "ProgramRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs a shell command with a time limit; true when it succeeded. Output goes to `log`.
bool Shell(const std::string& command, const std::string& log)
{
    // After 30 s `timeout` ends the command, and 2 s later kills it, so a hanging mount cannot
    // block the test. It starts a program directly, so `command` must begin with one, not with a
    // shell builtin.
    const std::string line = "timeout -k 2 30 " + command + " >>'" + log + "' 2>&1";
    return std::system(line.c_str()) == 0;
}

bool HaveProgram(const char* name)
{
    // `command` is a shell builtin, so this cannot go through Shell() and its `timeout`.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Keeps spaces and shell characters literal. The text must not contain a single quote, which would
// end the quoting.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// `root` and every process below it.
std::vector<pid_t> ProcessTree(pid_t root)
{
    // Maps each parent to its children. The whole table is built first, because a child may be
    // listed before its parent.
    std::multimap<pid_t, pid_t> children;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the listing and this read; it is then skipped.
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold spaces and parentheses.
        const size_t close = line.rfind(')');
        char state = 0;
        long parent = 0;
        // Reading starts after the last parenthesis: "812 (a) b) S 640 ..." gives state S and
        // parent 640, while atol takes 812 from the start of the line.
        if (close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2)
            children.emplace(pid_t(parent), pid_t(std::atol(line.c_str())));
    }
    std::vector<pid_t> tree{root};
    // The vector grows while it is walked, level by level, so the loop uses an index: push_back
    // may invalidate iterators. The root stays first.
    for (size_t i = 0; i < tree.size(); ++i) {
        const auto range = children.equal_range(tree[i]);
        for (auto it = range.first; it != range.second; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

// Port 0 in the zeroed address lets the kernel choose a free port, which getsockname then reads
// back. The socket is closed so that the server can bind the port. Returns 0 on failure, and
// Mount() then starts no server.
int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

}  // namespace

const char* NameOf(TargetKind kind)
{
    switch (kind) {
    case TargetKind::ExFat: return "ExFat";
    case TargetKind::Ntfs: return "Ntfs";
    case TargetKind::NtfsWindowsNames: return "NtfsWindowsNames";
    case TargetKind::Fat: return "Fat";
    case TargetKind::Sshfs: return "Sshfs";
    }
    return "";
}

bool FoldsCase(TargetKind kind)
{
    // Both NTFS kinds count as telling case apart: windows_names restricts which names are
    // allowed, not how they compare.
    return kind == TargetKind::ExFat || kind == TargetKind::Fat;
}

MountedTarget::MountedTarget(TargetKind kind, std::string work, std::string mountPoint)
    : m_kind(kind), m_work(std::move(work)), m_mountPoint(std::move(mountPoint))
{
}

std::unique_ptr<MountedTarget> MountedTarget::Mount(TargetKind kind, const std::string& work,
                                                    const std::string& mountPoint, std::string& whyNot,
                                                    const std::string& tz)
{
    if (geteuid() != 0) {
        whyNot = "mounting needs root";
        return nullptr;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        whyNot = "no /dev/fuse";
        return nullptr;
    }
    fs::create_directories(work);
    fs::create_directories(mountPoint);
    // Created before any resource, so that each failed return below runs the destructor, which
    // stops a started server and detaches a loop device. The constructor is private, hence no
    // make_unique.
    std::unique_ptr<MountedTarget> target(new MountedTarget(kind, work, mountPoint));
    const std::string log = work + "/mount.log";
    const std::string image = work + "/drive.img";
    bool made = false;
    switch (kind) {
    case TargetKind::ExFat:
        made = HaveProgram("mkfs.exfat") && HaveProgram("mount.exfat-fuse") &&
               Shell("truncate -s 64M " + Quoted(image), log) && Shell("mkfs.exfat " + Quoted(image), log);
        if (made) {
            // The driver takes block devices only.
            FILE* losetup = popen(("losetup -f --show " + Quoted(image) + " 2>>" + Quoted(log)).c_str(), "r");
            char device[64] = {};
            // losetup prints the device it chose, such as "/dev/loop0", with a newline that is cut
            // off here. An empty name means that no device was attached.
            if (losetup && std::fgets(device, sizeof device, losetup))
                target->m_loopDevice = std::string(device, strcspn(device, "\n"));
            if (losetup)
                pclose(losetup);
            made = !target->m_loopDevice.empty();
        }
        break;
    case TargetKind::Ntfs:
    case TargetKind::NtfsWindowsNames:
        // -F makes mkntfs accept a plain file instead of a block device; -Q skips the slow zeroing
        // and bad-sector check.
        made = HaveProgram("mkntfs") && HaveProgram("ntfs-3g") && Shell("truncate -s 64M " + Quoted(image), log) &&
               Shell("mkntfs -F -Q " + Quoted(image), log);
        break;
    case TargetKind::Fat:
        // Without -F 32, mkfs.fat would choose a smaller FAT type for an image of 64 MB.
        made = HaveProgram("mkfs.fat") && HaveProgram("fusefat") && Shell("truncate -s 64M " + Quoted(image), log) &&
               Shell("mkfs.fat -F 32 " + Quoted(image), log);
        break;
    case TargetKind::Sshfs: {
        const std::string served = work + "/served";
        fs::create_directories(served);
        fs::create_directories("/run/sshd");
        // A host key for the server and a client key whose public half becomes the only authorized
        // one. The work folder must be fresh, as ssh-keygen asks before overwriting a key.
        made = HaveProgram("sshfs") && access("/usr/sbin/sshd", X_OK) == 0 &&
               Shell("ssh-keygen -q -t ed25519 -N '' -f " + Quoted(work + "/host_key"), log) &&
               Shell("ssh-keygen -q -t ed25519 -N '' -f " + Quoted(work + "/client_key"), log) &&
               Shell("cp " + Quoted(work + "/client_key.pub") + " " + Quoted(work + "/authorized_keys"), log);
        target->m_sshPort = FreeLoopbackPort();
        if (made && target->m_sshPort > 0) {
            std::ofstream config(work + "/sshd_config");
            // StrictModes is off because sshd would otherwise refuse the key file if a folder
            // above it were writable by others.
            config << "Port " << target->m_sshPort << "\nListenAddress 127.0.0.1\nHostKey " << work
                   << "/host_key\nAuthorizedKeysFile " << work << "/authorized_keys\nPermitRootLogin yes\n"
                   << "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
                   << "PidFile none\nSubsystem sftp internal-sftp\n";
            // Flushes the configuration to disk before the server reads it.
            config.close();
            // -D keeps sshd from detaching, so the process id stays that of the listening server,
            // which PauseServer() and Stop() need.
            target->m_sshd = Spawn({"/usr/sbin/sshd", "-D", "-e", "-f", work + "/sshd_config"}, "");
        }
        made = made && target->m_sshd > 0;
        break;
    }
    }
    if (!made) {
        whyNot = std::string("cannot make a ") + NameOf(kind) + " target here (see " + log + ")";
        return nullptr;
    }
    if (!target->MountOnce(tz, whyNot))
        return nullptr;
    return target;
}

bool MountedTarget::MountOnce(const std::string& tz, std::string& whyNot)
{
    const std::string log = m_work + "/mount.log";
    const std::string image = m_work + "/drive.img";
    // Sets the zone for the driver process alone; the test keeps its own. It matters for FAT,
    // which stores local times without a zone.
    const std::string env = tz.empty() ? std::string() : "env TZ=" + Quoted(tz) + " ";
    const std::string at = Quoted(m_mountPoint);
    bool ok = false;
    switch (m_kind) {
    case TargetKind::ExFat: ok = Shell(env + "mount.exfat-fuse " + Quoted(m_loopDevice) + " " + at, log); break;
    case TargetKind::Ntfs: ok = Shell(env + "ntfs-3g " + Quoted(image) + " " + at, log); break;
    case TargetKind::NtfsWindowsNames:
        ok = Shell(env + "ntfs-3g -o windows_names " + Quoted(image) + " " + at, log);
        break;
    // fusefat needs rw+ to allow writing.
    case TargetKind::Fat: ok = Shell(env + "fusefat -o rw+ " + Quoted(image) + " " + at, log); break;
    case TargetKind::Sshfs: {
        // The server may still be starting: a few tries, each bounded.
        const std::string command =
            env + "sshfs -o port=" + std::to_string(m_sshPort) + ",IdentityFile=" + m_work +
            "/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes root@127.0.0.1:" +
            Quoted(m_work + "/served") + " " + at;
        ok = PollUntil([&] { return Shell(command, log); }, std::chrono::seconds(20));
        break;
    }
    }
    // Lets Unmount() skip a target whose mount failed.
    m_mounted = ok;
    if (!ok)
        whyNot = std::string("cannot mount the ") + NameOf(m_kind) + " target (see " + log + ")";
    return ok;
}

bool MountedTarget::Remount(const std::string& tz)
{
    // Only the driver is restarted. The image, loop device and server stay, so the files are still
    // there afterwards. On failure the caller gets just false; the details are in mount.log.
    Unmount();
    std::string whyNot;
    return MountOnce(tz, whyNot);
}

void MountedTarget::PauseServer(bool paused)
{
    // The session of each connection runs in a process of its own below the listening server.
    if (m_sshd > 0) {
        // The tree is read anew on each call, so sessions opened since the last one are included.
        // The listening server is signalled first.
        for (const pid_t pid : ProcessTree(m_sshd))
            kill(pid, paused ? SIGSTOP : SIGCONT);
    }
}

void MountedTarget::Unmount()
{
    if (m_mounted)
        Shell("umount " + Quoted(m_mountPoint), m_work + "/mount.log");
    m_mounted = false;
}

MountedTarget::~MountedTarget()
{
    // The order matters: a stopped server could neither answer during the unmount nor act on an
    // ordinary termination signal. The server ends only after the unmount, and the loop device is
    // detached last, once the driver no longer holds it.
    PauseServer(false);
    Unmount();
    Stop(m_sshd);
    if (!m_loopDevice.empty())
        Shell("losetup -d " + Quoted(m_loopDevice), m_work + "/mount.log");
}
