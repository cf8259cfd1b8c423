// How long the two walks take on this machine's real drives and settings tree (not a test):
//   collectors_walk_timing [runs]
// The first run meets a cold cache only if the caches were dropped before.
#include "main/collectors/tdirectorysearcher.h"
#include "main/collectors/tregistrysearcher.h"
#include "platform/drives.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

template <typename Searcher>
void time(const char* what, int runs)
{
    for (int run = 1; run <= runs; ++run) {
        std::size_t count = 0;
        Searcher searcher([&](TStringList&& list) { count = list.count(); });
        const auto start = std::chrono::steady_clock::now();
        searcher.RunHere();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::printf("%s run %d: %zu entries in %.1f ms\n", what, run, count, took.count());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("drives:");
    for (const auto& d : platform::logicalDrives())
        std::printf(" %s", d.c_str());
    std::printf("\nsettings root: %s\n", platform::RegistryRoot::currentUser().location.c_str());
    time<TDirectorySearcher>("folder walk", runs);
    time<TRegistrySearcher>("registry walk", runs);
}
