// Benchmark harness: starts a program and watches its window on the X server's screen, the way
// a user sees it, measuring the program from outside:
//
//   fill_ms         start -> the window's fill colour visible on the screen
//   fill_cpu_ms     processor time the program used from its start to that moment
//   verdict_ms      start -> the first (yellow) verdict line visible
//   verdict_cpu_ms  processor time the program used from its start to that moment
//   swing_cpu_ms    the same 1.5 s later, once the gauge has swung to its rest (at most 1.2 s)
//                   and the verdict's sound (0.6 s) has played
//   hwm_kb          peak resident memory 2 s after the verdict (after the fill without --verdict)
//   threads         threads alive then, and their names
//   idle_cpu_ms     processor time over 10 s with the verdict shown and the pointer away
//   idle_wakeups    context switches of all its threads over those 10 s
//   repair_cpu_ms   processor time from a click on the RAM entry to the green verdict line
//
//   bench_session [--verdict] [--idle] [--repair] [--settle MS] PROGRAM [ARGUMENTS...]
//
// The window is expected centred on the screen at 723 x 544, with the content panel's colour
// at (20, 500) and the verdict line's text across (248...603, 416...432), as the program's
// window and the two baseline programs have them. Processor time is the process's own CPU
// clock (all its threads, ended ones included, in nanoseconds), so it does not depend on how
// busy the rest of the machine is the way wall-clock times do. Needs DISPLAY and xdotool.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 723, kHeight = 544;
// From the verdict line showing until the gauge rests and the verdict's sound has played: the
// gauge's longest swing is 0.4 of its 3 s animation, the sound 0.6 s long.
constexpr int kSwingMs = 1500;

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct Rgb {
    int r, g, b;
};

class Screen {
public:
    Screen()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "bench_session: cannot open the display\n");
            std::exit(2);
        }
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = s->root;
        m_x = (s->width_in_pixels - kWidth) / 2;
        m_y = (s->height_in_pixels - kHeight) / 2;
    }
    ~Screen() { xcb_disconnect(m_c); }

    // Pixels of a rectangle given in the window's coordinates, row by row.
    std::vector<Rgb> pixels(int x, int y, int w, int h) const
    {
        std::vector<Rgb> out;
        const auto cookie = xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(m_x + x),
                                          static_cast<int16_t>(m_y + y), static_cast<uint16_t>(w),
                                          static_cast<uint16_t>(h), ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(m_c, cookie, nullptr),
                                                                         &std::free);
        if (!reply)
            return out;
        const uint8_t* data = xcb_get_image_data(reply.get());
        const int length = xcb_get_image_data_length(reply.get());
        for (int i = 0; i + 3 < length; i += 4) // 32 bits a pixel, blue first
            out.push_back({data[i + 2], data[i + 1], data[i]});
        return out;
    }
    int originX() const { return m_x; }
    int originY() const { return m_y; }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root;
    int m_x, m_y;
};

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool fillShows(const Screen& screen)
{
    const auto p = screen.pixels(20, 500, 1, 1);
    return !p.empty() && near(p[0], {0x2F, 0x37, 0x3F}, 2);
}

// Whether the verdict line shows text of the colour: a few pixels close to full yellow or green.
bool verdictShows(const Screen& screen, bool yellow)
{
    int count = 0;
    for (const Rgb& p : screen.pixels(248, 416, 356, 16))
        if (p.g > 200 && p.b < 90 && (yellow ? p.r > 200 : p.r < 90))
            ++count;
    return count >= 3;
}

// Polls every millisecond until `done` or the time limit; false on the limit.
bool waitFor(const std::function<bool()>& done, double limitMs)
{
    const double end = monotonicMs() + limitMs;
    while (!done()) {
        if (monotonicMs() > end)
            return false;
        sleepMs(1);
    }
    return true;
}

pid_t spawn(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& s : command)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void run(const std::vector<std::string>& command)
{
    const pid_t pid = spawn(command);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
}

double cpuMs(pid_t pid)
{
    clockid_t clock{};
    timespec ts{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::vector<std::string> tasks(pid_t pid)
{
    std::vector<std::string> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                out.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    return out;
}

long statusField(const std::string& statusFile, const std::string& key)
{
    std::ifstream in(statusFile);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

long contextSwitches(pid_t pid)
{
    long sum = 0;
    for (const std::string& t : tasks(pid))
        sum += statusField(t + "/status", "voluntary_ctxt_switches") +
               statusField(t + "/status", "nonvoluntary_ctxt_switches");
    return sum;
}

std::string threadNames(pid_t pid)
{
    std::string names;
    for (const std::string& t : tasks(pid)) {
        std::ifstream in(t + "/comm");
        std::string name;
        std::getline(in, name);
        for (char& c : name)
            if (c == ' ')
                c = '_';
        names += (names.empty() ? "" : ",") + name;
    }
    return names;
}

[[noreturn]] void fail(pid_t pid, const char* what)
{
    std::printf("error=%s\n", what);
    std::fflush(stdout);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    bool verdict = false, idle = false, repair = false;
    int settleMs = 2000;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (!std::strcmp(argv[i], "--verdict"))
            verdict = true;
        else if (!std::strcmp(argv[i], "--idle"))
            idle = verdict = true;
        else if (!std::strcmp(argv[i], "--repair"))
            repair = verdict = true;
        else if (!std::strcmp(argv[i], "--settle") && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: bench_session [--verdict] [--idle] [--repair] [--settle MS] PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::vector<std::string> command(argv + i, argv + argc);
    Screen screen;
    // A window of an earlier run may still be on the screen for a moment.
    if (!waitFor([&] { return !fillShows(screen) && !verdictShows(screen, true); }, 5000)) {
        std::printf("error=screen_not_clear\n");
        return 1;
    }
    run({"xdotool", "mousemove", "0", "0"});

    const double start = monotonicMs();
    const pid_t pid = spawn(command);
    if (pid <= 0) {
        std::printf("error=cannot_start\n");
        return 1;
    }
    if (!waitFor([&] { return fillShows(screen); }, 20000))
        fail(pid, "no_fill");
    std::printf("fill_ms=%.1f fill_cpu_ms=%.2f", monotonicMs() - start, cpuMs(pid));
    if (verdict) {
        if (!waitFor([&] { return verdictShows(screen, true); }, 30000))
            fail(pid, "no_verdict");
        const double cpu = cpuMs(pid);
        std::printf(" verdict_ms=%.1f verdict_cpu_ms=%.2f", monotonicMs() - start, cpu);
        sleepMs(kSwingMs);
        std::printf(" swing_cpu_ms=%.2f", cpuMs(pid));
        settleMs = std::max(0, settleMs - kSwingMs);
    }
    sleepMs(settleMs);
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    std::printf(" hwm_kb=%ld threads=%zu thread_names=%s", statusField(status, "VmHWM"), tasks(pid).size(),
                threadNames(pid).c_str());
    if (idle) {
        const double cpu0 = cpuMs(pid);
        const long switches0 = contextSwitches(pid);
        const size_t threads0 = tasks(pid).size();
        sleepMs(10000);
        const size_t threads1 = tasks(pid).size();
        std::printf(" idle_cpu_ms=%.3f idle_wakeups=%ld%s", cpuMs(pid) - cpu0, contextSwitches(pid) - switches0,
                    threads0 == threads1 ? "" : " idle_threads_changed=1");
    }
    if (repair) {
        const std::string x = std::to_string(screen.originX() + 64), y = std::to_string(screen.originY() + 182);
        run({"xdotool", "mousemove", x, y});
        sleepMs(300); // the entry's hover colour is drawn before the click
        const double cpu0 = cpuMs(pid);
        run({"xdotool", "click", "1"});
        if (!waitFor([&] { return verdictShows(screen, false); }, 30000))
            fail(pid, "no_repair_verdict");
        std::printf(" repair_cpu_ms=%.2f", cpuMs(pid) - cpu0);
    }
    std::printf("\n");
    std::fflush(stdout);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    waitFor([&] { return !fillShows(screen); }, 5000);
    return 0;
}
