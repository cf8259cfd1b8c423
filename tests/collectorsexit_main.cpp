// Returns from main while collectors still run: one walks the machine's real drives, one its
// real settings tree, and one is held inside its walk for as long as the process lives. The
// process must end with code 0 and without a crash; nothing is waited for.
#include "main/collectors/tdirectorysearcher.h"
#include "main/collectors/tregistrysearcher.h"

#include <condition_variable>
#include <mutex>

int main()
{
    TDirectorySearcher::Start([](TStringList&&) {});
    TRegistrySearcher::Start([](TStringList&&) {});
    // Held in its drive query on objects of its own, which nothing ever signals.
    TDirectorySearcher::Start([](TStringList&&) {}, []() -> std::vector<std::string> {
        std::mutex mutex;
        std::condition_variable never;
        std::unique_lock lock(mutex);
        never.wait(lock, [] { return false; });
        return {};
    });
    return 0;
}
