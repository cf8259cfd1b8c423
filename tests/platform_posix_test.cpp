// The POSIX stand-ins for Windows' drives, directory listings and registry keys.
#include "platform/directorylisting.h"
#include "platform/drives.h"
#include "platform/posix/mounttable.h"
#include "platform/posix/soundplayer.h"
#include "platform/registry.h"
#include "platform/threadpriority.h"
#include "support/fixturetree.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

using Strings = std::vector<std::string>;
using platform::posix::SoundPlayer;

namespace {

// The drives a mount table of the given text yields.
Strings drivesFromTable(const std::string& text)
{
    std::FILE* file = std::tmpfile();
    if (!file)
        return {"no temporary file"};
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    Strings drives = platform::posix::drivesFromMountTable(file);
    std::fclose(file);
    return drives;
}

} // namespace

TEST(MountTable, TheRootFirstThenRealFileSystemsInPathOrder)
{
    const std::string machine =
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
        "devtmpfs /dev devtmpfs rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "overlay / overlay rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "/dev/sdc1 /mnt/data ext4 rw 0 0\n"
        "tmpfs /mnt/data tmpfs rw 0 0\n" // mounted over: the tmpfs is what is visible there
        "server:/share /net/share nfs4 rw 0 0\n"
        "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
        "/dev/sda2 /srv/bound ext4 rw 0 0\n" // a bind mount of a folder of /home's file system
        "broken line\n"
        "\n";
    const struct {
        const char* what;
        std::string table;
        Strings drives;
    } cases[] = {
        {"a machine's table", machine,
         {"/", "/boot/efi/", "/home/", "/media/usb stick/", "/net/share/", "/snap/core/1/", "/srv/bound/"}},
        {"no root in the table (a chroot)", "/dev/sda2 /home ext4 rw 0 0\nproc /proc proc rw 0 0\n",
         {"/", "/home/"}},
        {"a root of a left-out type", "/dev/sdb1 /data ext4 rw 0 0\ntmpfs / tmpfs rw 0 0\n", {"/", "/data/"}},
        {"escaped names", "/dev/sdb1 /m/a\\011b\\012c\\134d ext4 rw 0 0\n", {"/", "/m/a\tb\nc\\d/"}},
        {"an empty table", "", {"/"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drivesFromTable(c.table), c.drives) << c.what;
    EXPECT_EQ(platform::posix::drivesFromMountTable(nullptr), Strings{"/"}) << "no table at all";
}

TEST(MountTable, ThisMachineHasTheRootFirst)
{
    const Strings drives = platform::logicalDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    for (const auto& d : drives)
        EXPECT_EQ(d.back(), '/') << d;
}

// Inside a chroot the folder that became "/" is no mount point: the kernel's table lists no "/",
// or cannot be read at all when /proc is not mounted there. The root is the first drive anyway,
// and mounts inside the chroot follow under their paths as seen from it.
TEST(MountTable, AChrootsRootIsTheFirstDrive)
{
    const struct {
        const char* what;
        bool procInside;
        bool bindInside;
        Strings drives;
    } cases[] = {
        {"no /proc inside", false, false, {"/"}},
        {"/proc mounted inside", true, false, {"/"}},
        {"/proc and a bind mount inside", true, true, {"/", "/mnt/"}},
    };
    for (const auto& c : cases) {
        fixture::TempTree tree("chroot");
        tree.make("proc");
        tree.make("mnt");
        tree.make("data/inner");
        const Strings drives = fixture::runInChild([&]() -> Strings {
            if (!fixture::enterOwnMountNamespace())
                return {fixture::kNoMountNamespace};
            if (c.procInside && ::mount("/proc", (tree.root() / "proc").c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
                return {"child: cannot mount /proc inside"};
            if (c.bindInside && !fixture::bindMount(tree.root() / "data", tree.root() / "mnt"))
                return {"child: cannot bind-mount"};
            if (::chroot(tree.root().c_str()) != 0 || ::chdir("/") != 0)
                return {"child: cannot enter the chroot"};
            return platform::logicalDrives();
        });
        if (drives == Strings{fixture::kNoMountNamespace})
            GTEST_SKIP() << drives.front();
        EXPECT_EQ(drives, c.drives) << c.what;
    }
}

namespace {

Strings listAll(const std::string& folder, Strings* directories = nullptr)
{
    platform::DirectoryListing listing(folder);
    Strings names;
    platform::DirectoryEntry entry;
    while (listing.next(entry)) {
        names.push_back(entry.name);
        if (directories && entry.isDirectory)
            directories->push_back(entry.name);
    }
    return names;
}

} // namespace

// Like NTFS: "." first in every folder but a file system's root, and ".." never needed.
// Directories are real folders only: links and files are entries, not directories.
TEST(DirectoryListing, DotFirstExceptAtARootAndLinksAreNoDirectories)
{
    fixture::TempTree tree("listing");
    tree.make("sub");
    std::ofstream(tree.root() / "file") << "x";
    std::filesystem::create_directory_symlink(tree.root() / "sub", tree.root() / "link");

    Strings directories;
    const Strings names = listAll(fixture::utf8(tree.root()), &directories);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), ".");
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
    std::sort(directories.begin(), directories.end());
    EXPECT_EQ(directories, (Strings{".", "sub"}));
    EXPECT_EQ(names.size(), 4u);

    const Strings root = listAll("/");
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(std::count(root.begin(), root.end(), "."), 0);

    platform::DirectoryListing missing(fixture::utf8(tree.root() / "missing"));
    EXPECT_FALSE(missing.isOpen());
    platform::DirectoryListing throughLink(fixture::utf8(tree.root() / "link"));
    EXPECT_FALSE(throughLink.isOpen()) << "a link is not opened as a folder";
}

// A folder whose entries take several reads from the file system lists each of them once.
TEST(DirectoryListing, ALongFolderListsEveryEntryOnce)
{
    fixture::TempTree tree("long-listing");
    Strings expected{"."};
    for (int i = 0; i < 1500; ++i) {
        // 100 characters a name: the listing is some 180 kB, several reads' worth.
        std::string name = std::to_string(i);
        name.insert(0, 100 - name.size(), 'n');
        if (i % 100 == 0)
            tree.make(name);
        else
            std::ofstream(tree.root() / name) << "x";
        expected.push_back(name);
    }
    Strings directories;
    Strings names = listAll(fixture::utf8(tree.root()), &directories);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), ".");
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(directories.size(), 16u); // "." and the 15 folders
}

// A subfolder opened from its parent's listing lists "." first, like one opened by its path. One
// that became a mount point after the parent listed it is not opened: the walk stays on its mount.
TEST(DirectoryListing, ASubfolderOpensFromItsParentAndNotOnceItIsAMountPoint)
{
    fixture::TempTree tree("sub-listing");
    tree.make("sub/inner");
    tree.make("point/inner");
    const Strings results = fixture::runInChild([&]() -> Strings {
        if (!fixture::enterOwnMountNamespace())
            return {fixture::kNoMountNamespace};
        const std::string root = fixture::utf8(tree.root());
        platform::DirectoryListing parent(root);
        Strings seen;
        platform::DirectoryEntry entry;
        while (parent.next(entry)) {
            if (!entry.isDirectory || entry.name == ".")
                continue;
            if (entry.name == "point" &&
                ::mount("tidyglow-test", (tree.root() / "point").c_str(), "tmpfs", 0, "size=1m") != 0)
                return {"child: cannot mount"};
            platform::DirectoryListing sub(parent, entry, root + "/" + entry.name);
            std::string listed = entry.name + ":";
            platform::DirectoryEntry inner;
            while (sub.next(inner))
                listed += " " + inner.name + (inner.isDirectory ? "/" : "");
            seen.push_back(listed);
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    });
    if (results == Strings{fixture::kNoMountNamespace})
        GTEST_SKIP() << results.front();
    EXPECT_EQ(results, (Strings{"point:", "sub: ./ inner/"}));
}

// SOFTWARE and its direct subkeys are the only keys; a name with a backslash is one folder name.
// Keys are real folders: a link is no key and is never opened as one.
TEST(TRegistry, MapsSoftwareAndItsSubkeysToTheSettingsTree)
{
    fixture::TempTree tree("registry-map");
    tree.make("a\\b/inner");
    tree.make("a/b");
    tree.make("plain");
    std::ofstream(tree.root() / "a file") << "x";
    std::filesystem::create_directory_symlink(tree.root() / "plain", tree.root() / "linked");
    std::filesystem::create_directory_symlink(tree.root() / "a", tree.root() / "plain" / "linked a");

    platform::TRegistry registry(platform::RegistryRoot{fixture::utf8(tree.root())});
    TStringList names;
    const struct {
        std::string key;
        bool opens;
        Strings names;
    } cases[] = {
        {"SOFTWARE", true, {"a", "a\\b", "plain"}},
        {"Software", true, {"a", "a\\b", "plain"}},
        {"SOFTWARE\\a\\b", true, {"inner"}},
        {"SOFTWARE\\a", true, {"b"}},
        {"SOFTWARE\\plain", true, {}},
        {"SOFTWARE\\linked", false, {}},
        {"SOFTWARE\\a/b", false, {}},
        {"SOFTWARE\\missing", false, {}},
        {"SOFTWARE\\a file", false, {}},
        {"SOFTWARE\\..", false, {}},
        {"SOFTWARE\\", false, {}},
        {"SOFTWAREX", false, {}},
        {"Other", false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registry.OpenKeyReadOnly(c.key), c.opens) << c.key;
        names.append("stale");
        registry.GetKeyNames(names);
        EXPECT_EQ(names.lines(), c.names) << c.key;
    }

    // The settings tree itself is wherever the user keeps it, through a link or not.
    const std::filesystem::path linkedTree = tree.root() / "plain" / "linked tree";
    std::filesystem::create_directory_symlink(tree.root(), linkedTree);
    platform::TRegistry throughLink(platform::RegistryRoot{fixture::utf8(linkedTree)});
    EXPECT_TRUE(throughLink.OpenKeyReadOnly("SOFTWARE"));
    throughLink.GetKeyNames(names);
    EXPECT_EQ(names.lines(), (Strings{"a", "a\\b", "plain"}));
}

namespace {

using platform::posix::SoundOutput;

// A sound server that a test starts, stops and restarts. A connection belongs to one run of it.
struct FakeServer {
    bool up = false;
    int run = 0; // counts the starts
    int opens = 0;
    Strings played;

    void start() { up = true; ++run; }
    void stop() { up = false; }
};

class FakeOutput final : public SoundOutput {
public:
    explicit FakeOutput(FakeServer& server) : server_(server) {}
    bool open() override
    {
        ++server_.opens;
        connectedTo_ = server_.up ? server_.run : 0;
        return connectedTo_ != 0;
    }
    void close() override { connectedTo_ = 0; }
    Outcome play(const std::string& path) override
    {
        if (connectedTo_ == 0 || !server_.up || connectedTo_ != server_.run)
            return Outcome::ConnectionLost;
        if (path == "broken.wav")
            return Outcome::Unplayable;
        server_.played.push_back(path);
        return Outcome::Playing;
    }

private:
    FakeServer& server_;
    int connectedTo_ = 0;
};

} // namespace

namespace {

cpu_set_t processors(std::initializer_list<int> cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    return set;
}

// The processors a thread may run on.
std::vector<int> affinity(pthread_t thread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (pthread_getaffinity_np(thread, sizeof set, &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    }
    return cpus;
}

// A thread that waits till it is let go, then tells where it ran.
struct Helper {
    std::promise<void> go;
    std::future<int> ranOn;
    std::thread thread;

    Helper()
    {
        std::packaged_task<int(std::future<void>)> run([](std::future<void> released) {
            released.wait();
            return sched_getcpu();
        });
        ranOn = run.get_future();
        thread = std::thread(std::move(run), go.get_future());
    }
    int release()
    {
        go.set_value();
        thread.join();
        return ranOn.get();
    }
};

} // namespace

TEST(ThreadPlacement, AHelperLeavesItsStartersProcessorWhereThereIsAnother)
{
    cpu_set_t original;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof original, &original), 0);
    const std::vector<int> allowed = affinity(pthread_self());
    ASSERT_FALSE(allowed.empty());
    const int a = allowed.front();
    const auto pinTo = [](const cpu_set_t& set) {
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof set, &set), 0);
    };

    // On one processor there is nowhere else to go: the helper stays where it may run.
    pinTo(processors({a}));
    {
        Helper helper;
        EXPECT_FALSE(platform::keepOffCallersProcessor(helper.thread.native_handle()));
        EXPECT_EQ(affinity(helper.thread.native_handle()), std::vector{a});
        EXPECT_EQ(helper.release(), a);
    }
    if (allowed.size() < 2) {
        pinTo(original);
        GTEST_SKIP() << "this machine lets the test use one processor only";
    }
    const int b = allowed[1];

    // Started on two processors by a thread on the first, it keeps to the second for good.
    pinTo(processors({a, b}));
    {
        Helper helper;
        pinTo(processors({a}));
        EXPECT_TRUE(platform::keepOffCallersProcessor(helper.thread.native_handle()));
        EXPECT_EQ(affinity(helper.thread.native_handle()), std::vector{b});
        EXPECT_EQ(helper.release(), b);
    }
    // One already kept off the starter's processor stays as it is.
    {
        pinTo(processors({b}));
        Helper helper;
        pinTo(processors({a}));
        EXPECT_TRUE(platform::keepOffCallersProcessor(helper.thread.native_handle()));
        EXPECT_EQ(affinity(helper.thread.native_handle()), std::vector{b});
        EXPECT_EQ(helper.release(), b);
    }
    pinTo(original);
}

// When no server answered, a later sound tries again, but not within 5 s of the last try; a
// server that went away (or restarted) is noticed by the next sound, which connects again under
// the same rule.
TEST(SoundPlayer, TriesAgainAtMostEveryFewSeconds)
{
    using namespace std::chrono_literals;
    enum class Server { Same, Start, Stop, Restart };
    FakeServer server;
    SoundPlayer::TimePoint now{};
    platform::posix::SoundPlayer player(std::make_unique<FakeOutput>(server), [&] { return now; });
    ASSERT_EQ(platform::posix::SoundPlayer::kRetryInterval, 5s);

    const struct {
        std::chrono::milliseconds at;
        Server server;
        const char* sound;
        int opens; // connection attempts so far
        bool played;
    } timeline[] = {
        {0ms, Server::Same, "a.wav", 1, false},       // no server: silence
        {1000ms, Server::Start, "b.wav", 1, false},   // a server now, but the last try was 1 s ago
        {4999ms, Server::Same, "c.wav", 1, false},
        {5000ms, Server::Same, "d.wav", 2, true},     // 5 s on: tried again, and found
        {6000ms, Server::Same, "broken.wav", 2, false}, // an unplayable file keeps the connection
        {7000ms, Server::Same, "e.wav", 2, true},
        {8000ms, Server::Restart, "f.wav", 2, false}, // connection lost; the last try was 3 s ago
        {10000ms, Server::Same, "g.wav", 3, true},
        {20000ms, Server::Stop, "h.wav", 4, false},   // connection lost, tried again at once, no server
        {21000ms, Server::Start, "i.wav", 4, false},
        {25000ms, Server::Same, "j.wav", 5, true},
        {40000ms, Server::Restart, "k.wav", 6, true}, // lost and found again by the same sound
    };
    for (const auto& step : timeline) {
        now = SoundPlayer::TimePoint{} + step.at;
        switch (step.server) {
        case Server::Same: break;
        case Server::Start: server.start(); break;
        case Server::Stop: server.stop(); break;
        case Server::Restart: server.stop(); server.start(); break;
        }
        const std::size_t playedBefore = server.played.size();
        player.play(step.sound);
        EXPECT_EQ(server.opens, step.opens) << step.sound;
        EXPECT_EQ(server.played.size() > playedBefore, step.played) << step.sound;
    }
    EXPECT_EQ(server.played, (Strings{"d.wav", "e.wav", "g.wav", "j.wav", "k.wav"}));
}

namespace {

// An output whose server takes until the test opens the gate to answer the first connection.
class GatedOutput final : public SoundOutput {
public:
    bool open() override
    {
        std::unique_lock lock(mutex_);
        inOpen_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return gateOpen_; });
        inOpen_ = false;
        return true;
    }
    void close() override {}
    Outcome play(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        played_.push_back(path);
        player_ = gettid();
        changed_.notify_all();
        return Outcome::Playing;
    }

    // For the test's thread. Waiting has a deadline only so that a fault fails instead of hanging.
    bool waitUntilInOpen()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return inOpen_; });
    }
    bool stillInOpen()
    {
        std::lock_guard lock(mutex_);
        return inOpen_ && played_.empty();
    }
    void openGate()
    {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        changed_.notify_all();
    }
    Strings waitForPlayed(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return played_.size() >= count; });
        return played_;
    }

    // The kernel's id of the thread that played the last sound.
    pid_t player()
    {
        std::lock_guard lock(mutex_);
        return player_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inOpen_ = false;
    bool gateOpen_ = false;
    Strings played_;
    pid_t player_ = 0;
};

} // namespace

// A server that keeps the first connection waiting holds up the queue's own thread only: the
// caller's sounds are taken at once, and of those that wait, the newest is played.
TEST(SoundQueue, ASlowServerNeverHoldsUpTheCaller)
{
    auto output = std::make_unique<GatedOutput>();
    GatedOutput& gated = *output;
    {
        platform::posix::SoundQueue queue(std::make_unique<SoundPlayer>(
            std::move(output), [] { return SoundPlayer::TimePoint{}; }));
        queue.play("first.wav");
        ASSERT_TRUE(gated.waitUntilInOpen());
        queue.play("second.wav");
        queue.play("third.wav");
        EXPECT_TRUE(gated.stillInOpen()) << "the calls returned while the server kept the connection waiting";
        gated.openGate();
        EXPECT_EQ(gated.waitForPlayed(2), (Strings{"first.wav", "third.wav"}));
    }
}

namespace {

// Whether the process still has the thread with this kernel id.
bool threadAlive(pid_t thread)
{
    return access(("/proc/self/task/" + std::to_string(thread)).c_str(), F_OK) == 0;
}

// Polls until `done`, with a deadline only so that a fault fails instead of hanging.
template <typename F>
bool eventually(F done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// The queue's thread works only while sounds are handed over: once the output has the sound,
// the thread ends, so an idle program keeps none; the next sound starts a new one.
TEST(SoundQueue, ItsThreadEndsOnceTheSoundIsHandedOverAndTheNextSoundStartsAnother)
{
    auto output = std::make_unique<GatedOutput>();
    GatedOutput& gated = *output;
    gated.openGate();
    platform::posix::SoundQueue queue(std::make_unique<SoundPlayer>(
        std::move(output), [] { return SoundPlayer::TimePoint{}; }));
    EXPECT_FALSE(queue.busy()) << "no thread before the first sound";
    for (const Strings& played : {Strings{"a.wav"}, Strings{"a.wav", "b.wav"}}) {
        queue.play(played.back());
        EXPECT_EQ(gated.waitForPlayed(played.size()), played);
        const pid_t player = gated.player();
        EXPECT_NE(player, gettid()) << "played on a thread of the queue's own";
        EXPECT_TRUE(eventually([&] { return !queue.busy() && !threadAlive(player); }))
            << "the thread that played " << played.back() << " is still there";
    }
}

namespace {

// The real output, with what it answered written down.
class RecordedOutput final : public SoundOutput {
public:
    explicit RecordedOutput(Strings& log) : log_(log), real_(platform::posix::canberraOutput()) {}
    bool open() override
    {
        const bool ok = real_->open();
        log_.push_back(ok ? "connected" : "no server");
        return ok;
    }
    void close() override { real_->close(); }
    Outcome play(const std::string& path) override
    {
        const Outcome outcome = real_->play(path);
        log_.push_back(outcome == Outcome::Playing ? "playing" : outcome == Outcome::Unplayable ? "unplayable" : "lost");
        return outcome;
    }

private:
    Strings& log_;
    std::unique_ptr<SoundOutput> real_;
};

// Starts a private sound server whose socket is socketPath; its process id, or -1.
pid_t startSoundServer(const std::string& socketPath, const std::string& logPath)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        // The socket comes last, so that the sink is there once a client can connect.
        const std::string socket = "module-native-protocol-unix auth-anonymous=1 socket=" + socketPath;
        ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "-L",
                 "module-null-sink sink_name=nullsink", "-L", "module-always-sink", "-L", socket.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// True when a server listens on the Unix socket at path.
bool acceptsConnections(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Waits until the server started takes connections, with a deadline; a server that ends has
// failed. The problem, or an empty text.
std::string waitForSoundServer(pid_t server, const std::string& socketPath)
{
    if (server < 0)
        return "child: cannot start the sound server";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (!acceptsConnections(socketPath)) {
        if (::waitpid(server, &status, WNOHANG) == server)
            return "child: the sound server ended (is pulseaudio installed? scripts/deps.sh test)";
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(server, SIGKILL);
            return "child: the sound server did not start";
        }
        ::usleep(10000);
    }
    return {};
}

// Points the sound library at the private server of socketPath only: no other driver, no
// server of the machine's.
void useOnlySoundServer(const std::string& home, const std::string& run, const std::string& socketPath)
{
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("PULSE_SERVER", ("unix:" + socketPath).c_str(), 1);
    ::setenv("CANBERRA_DRIVER", "pulse", 1);
}

// How many file descriptors the process has open.
int openDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace

// With the real sound library and a real sound server that starts after the first sound: that
// sound finds no server, a sound 1 s later does not ask again, and one 5 s later connects and
// plays. The whole run happens in a child process with its own environment.
TEST(Sound, ASoundServerThatStartsLateIsFound)
{
    fixture::TempTree tree("sound-server");
    const std::string run = fixture::utf8(tree.make("run"));
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    const std::string home = fixture::utf8(tree.make("home"));
    const std::string socketPath = run + "/pulse-native";
    const std::string sound = std::string(testpaths::assets) + "/media/FOUND.wav";

    const Strings log = fixture::runInChild([&]() -> Strings {
        useOnlySoundServer(home, run, socketPath);

        Strings answers;
        SoundPlayer::TimePoint now{};
        SoundPlayer player(std::make_unique<RecordedOutput>(answers), [&] { return now; });
        player.play(sound);

        const pid_t server = startSoundServer(socketPath, fixture::utf8(tree.root() / "server.log"));
        if (const std::string problem = waitForSoundServer(server, socketPath); !problem.empty())
            return {problem};

        now += std::chrono::seconds(1);
        player.play(sound);
        now += std::chrono::seconds(4);
        player.play(sound);

        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        return answers;
    });
    EXPECT_EQ(log, (Strings{"no server", "connected", "playing"}));
}

// With the real sound library and a real sound server: a FIFO nobody writes to, a folder, a
// missing file and damaged WAV files are silent, are never waited on, and cost nothing however
// often they are played (the library keeps a descriptor for every file it fails to decode);
// the sound after them plays.
TEST(Sound, ASpecialOrDamagedFileIsSilentAndCostsNothing)
{
    fixture::TempTree tree("sound-files");
    const std::string run = fixture::utf8(tree.make("run"));
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    const std::string home = fixture::utf8(tree.make("home"));
    const std::string socketPath = run + "/pulse-native";
    const std::string good = std::string(testpaths::assets) + "/media/FIXED.wav";
    std::string wav;
    {
        std::ifstream in(good, std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(wav.size(), 44u);
    const auto file = [&](const char* name, const std::string& bytes) {
        const std::string path = fixture::utf8(tree.root() / name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    std::string floatSamples = wav;
    floatSamples[20] = 3; // the format tag: IEEE floats, not plain samples
    const std::string fifo = fixture::utf8(tree.root() / "fifo.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Strings bad{
        fifo,
        fixture::utf8(tree.make("folder.wav")),
        fixture::utf8(tree.root() / "missing.wav"),
        file("cut.wav", wav.substr(0, 30)),
        file("riff-garbage.wav", "RIFF\x10\x00\x00\x00WAVEgarbage and more garbage"),
        file("short-data.wav", wav.substr(0, wav.size() / 2)),
        file("float.wav", floatSamples),
        file("text.wav", "not a sound at all"),
    };

    const Strings log = fixture::runInChild([&]() -> Strings {
        useOnlySoundServer(home, run, socketPath);
        const pid_t server = startSoundServer(socketPath, fixture::utf8(tree.root() / "server.log"));
        if (const std::string problem = waitForSoundServer(server, socketPath); !problem.empty())
            return {problem};

        Strings answers;
        RecordedOutput output(answers);
        output.open();
        output.play(good);
        const int before = openDescriptors();
        for (int round = 0; round < 6; ++round) {
            for (const std::string& path : bad) {
                // A call that waits on the FIFO never returns by itself: after 10 s the FIFO is
                // opened for writing and closed, which lets it go, and the wait is written down.
                auto played = std::async(std::launch::async, [&] { output.play(path); });
                if (played.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                    answers.push_back("waited on " + path);
                    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
                    if (writer >= 0)
                        ::close(writer); // and the reader meets the end of the file
                    played.wait();
                }
            }
            output.play(good);
        }
        const int after = openDescriptors();
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        answers.push_back(after == before ? "descriptors as before"
                                          : "descriptors " + std::to_string(before) + " -> " + std::to_string(after));
        return answers;
    });
    Strings expected{"connected", "playing"};
    for (int round = 0; round < 6; ++round) {
        expected.insert(expected.end(), bad.size(), "unplayable");
        expected.push_back("playing");
    }
    expected.push_back("descriptors as before");
    EXPECT_EQ(log, expected) << log.back();
}
