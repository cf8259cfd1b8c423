// The collectors on their own threads: both running at once, each handing over exactly what the
// same walk gives on the calling thread. Built with ThreadSanitizer by scripts/test.d/tsan.sh.
#include "main/collectors/tdirectorysearcher.h"
#include "main/collectors/tregistrysearcher.h"
#include "support/fixturetree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Where a worker thread leaves its list for the test thread.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<TStringList> list;

    void deliver(TStringList&& l)
    {
        std::lock_guard lock(mutex);
        list = std::move(l);
        arrived.notify_all();
    }
    // Waits for the hand-over; the bound only turns a lost hand-over into a failure, not a hang.
    std::optional<TStringList> wait()
    {
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(60), [&] { return list.has_value(); });
        return list;
    }
};

// The calling thread's scheduling priority; larger runs first.
int threadPriority()
{
#ifdef _WIN32
    return GetThreadPriority(GetCurrentThread());
#else
    return -getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
#endif
}

} // namespace

TEST(CollectorThreads, GiveWayToTheThreadThatStartsThem)
{
    struct Probe final : TThread {
        explicit Probe(std::shared_ptr<std::promise<int>> promise) : seen(std::move(promise)) {}
        void Execute() override { seen->set_value(threadPriority()); }
        std::shared_ptr<std::promise<int>> seen;
    };
    auto seen = std::make_shared<std::promise<int>>();
    std::future<int> priority = seen->get_future();
    TThread::Start(std::make_unique<Probe>(seen));
    ASSERT_EQ(priority.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_LT(priority.get(), threadPriority());
}

TEST(CollectorThreads, BothCollectorsHandOverWhatTheirWalkFinds)
{
    fixture::TempTree drive("threads-drive");
    for (int i = 0; i < 60; ++i)
        drive.make(fixture::numbered("f", i % 6) + fixture::numbered("/g", i));
    fixture::TempTree settings("threads-settings");
#ifdef _WIN32
    // Keys are the registry's; the folder walk is what matters on Windows.
    const platform::RegistryRoot registryRoot{"Software\\TidyglowTest-threads-missing"};
#else
    for (const char* key : {"A/A1", "B/B1", "B/B2"})
        settings.make(key);
    const platform::RegistryRoot registryRoot{fixture::utf8(settings.root())};
#endif
    const auto drives = [root = drive.drive()] { return std::vector<std::string>{root}; };

    // The mailboxes outlive the threads: each thread's last act is the delivery.
    auto folders = std::make_shared<Mailbox>();
    auto keys = std::make_shared<Mailbox>();
    TDirectorySearcher::Start([folders](TStringList&& l) { folders->deliver(std::move(l)); }, drives);
    TRegistrySearcher::Start([keys](TStringList&& l) { keys->deliver(std::move(l)); }, registryRoot);

    TStringList expectedFolders, expectedKeys;
    TDirectorySearcher([&](TStringList&& l) { expectedFolders = std::move(l); }, drives).RunHere();
    TRegistrySearcher([&](TStringList&& l) { expectedKeys = std::move(l); }, registryRoot).RunHere();

    const auto gotFolders = folders->wait();
    const auto gotKeys = keys->wait();
    ASSERT_TRUE(gotFolders && gotKeys);
    EXPECT_EQ(gotFolders->count(), 67u); // the root, 6 groups, 60 folders
    EXPECT_EQ(*gotFolders, expectedFolders);
    EXPECT_EQ(*gotKeys, expectedKeys);
}
