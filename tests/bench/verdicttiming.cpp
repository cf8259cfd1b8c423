// Benchmark: how long each examination takes from opening its section to its verdict, in the
// real window on the event loop's clock, against its nominal time. Registry and Drives run
// their list phases over 1230 names, their longest (about a thousand 10 ms ticks). With "load"
// two busy processes compete for the processor meanwhile. With "long" only Drives runs, over
// folder paths of about 50 KB each (500 names of 100 letters), as a deep tree of bind mounts
// gives them, and the processor time of its run is shown too: a tick's cost must not grow with
// the path. Not a test; run it with scripts/bench/verdict-timing.sh.
#include "main/appform.h"
#include "toolkit/realclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <vector>
#ifndef Q_OS_WIN
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

TStringList names(const std::string& stem, int count)
{
    TStringList list;
    for (int i = 0; i < count; ++i)
        list.append(stem + std::to_string(i));
    return list;
}

// A folder path `depth` folders deep, each name `length` letters long.
std::string deepPath(int depth, int length)
{
    std::string path;
    for (int i = 0; i < depth; ++i)
        path += '/' + std::string(static_cast<std::size_t>(length - 3), 'd') + std::to_string(100 + i % 900);
    return path + '/';
}

double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Section {
    const char* name;
    void (tidyglow::TAppForm::*open)();
    toolkit::TTimer tidyglow::TAppForm::*timer;
    std::int64_t nominalMs;
};

// Opens a section through its click handler and runs the event loop until its verdict shows,
// noting the moment in the tick that shows it.
double timeToVerdict(tidyglow::TAppForm& form, const Section& section)
{
    toolkit::TTimer& timer = form.*section.timer;
    QEventLoop loop;
    QElapsedTimer elapsed;
    double ms = -1;
    const auto handler = timer.OnTimer;
    timer.OnTimer = [&] {
        handler();
        if (ms < 0 && form.Label6->Visible()) {
            ms = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    };
    elapsed.start();
    (form.*section.open)();
    loop.exec();
    timer.OnTimer = handler;
    return ms;
}

// Under Wine (the Windows program) the benchmark runs idle only.
std::vector<pid_t> startLoad(int processes)
{
    std::vector<pid_t> children;
#ifndef Q_OS_WIN
    for (int i = 0; i < processes; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        if (child > 0)
            children.push_back(child);
    }
#else
    (void)processes;
#endif
    return children;
}

} // namespace

int main(int argc, char** argv)
{
    const bool loaded = argc > 1 && std::strcmp(argv[1], "load") == 0;
    const bool longPaths = argc > 1 && std::strcmp(argv[1], "long") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    toolkit::RealClock clock;
    auto services = tidyglow::AppFormServices::system();
    services.startCollectors = nullptr;
    services.playSound = nullptr;
    tidyglow::TAppForm form(clock, services);
    form.RegAnahtarlar = names("key ", 1230);
    form.Klasorler = names(longPaths ? deepPath(500, 100) : std::string("/folder/"), 1230);
    form.showCentred();

    const std::vector<pid_t> load = loaded ? startLoad(2) : std::vector<pid_t>{};
    // Status opens at start-up; the others are opened from the sidebar in turn, so each click
    // opens a section other than the open one.
    const Section sections[] = {
        {"Status", &tidyglow::TAppForm::Rectangle9Click, &tidyglow::TAppForm::TimerStatus, 5000},
        {"RAM", &tidyglow::TAppForm::Rectangle14Click, &tidyglow::TAppForm::TimerRAM, 3000},
        {"Registry", &tidyglow::TAppForm::Rectangle11Click, &tidyglow::TAppForm::TimerRegistry, 12950},
        {"Drives", &tidyglow::TAppForm::Rectangle10Click, &tidyglow::TAppForm::TimerDrives, 12460},
        {"Gaming", &tidyglow::TAppForm::Rectangle12Click, &tidyglow::TAppForm::TimerGaming, 5500},
    };
    form.Rectangle14Click(); // away from Status, so that clicking it starts a fresh run
    for (const Section& s : sections) {
        if (longPaths && s.timer != &tidyglow::TAppForm::TimerDrives)
            continue;
        const double processorBefore = processorMs();
        const double ms = timeToVerdict(form, s);
        const double processor = processorMs() - processorBefore;
        std::printf("%-8s %-6s nominal %6lld ms  measured %9.1f ms  ratio %.4f  processor %8.1f ms\n", s.name,
                    longPaths ? "50 KB" : loaded ? "load" : "idle", static_cast<long long>(s.nominalMs), ms,
                    ms / static_cast<double>(s.nominalMs), processor);
        std::fflush(stdout);
    }
#ifndef Q_OS_WIN
    for (pid_t child : load) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
#endif
    return 0;
}
