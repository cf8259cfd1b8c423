#pragma once
#include "main/collectors/tthread.h"
#include "platform/registry.h"
#include "platform/stringlist.h"

#include <functional>
#include <string>

// Collects the names of the subkeys of HKEY_CURRENT_USER\SOFTWARE, two levels deep (all level-1
// names, then each level-1 key's subkeys in turn), and hands the list over in one piece.
// Names made only of characters U+0000 to U+0020 are dropped; the others are kept as the registry
// gives them, untrimmed, duplicates included. The level-1 names and the result pass through the
// list's text form, so a name holding a line break becomes two entries.
class TRegistrySearcher : public TThread {
public:
    using HandOver = std::function<void(TStringList&&)>;

    explicit TRegistrySearcher(HandOver handOver,
                               platform::RegistryRoot root = platform::RegistryRoot::currentUser());

    // Starts a collector on its own detached thread (see TThread).
    static void Start(HandOver handOver, platform::RegistryRoot root = platform::RegistryRoot::currentUser());

    void Execute() override;
    void SearchSoftwareKeys();
    void AddSubKeyNames(const std::string& Key);

    TStringList RegAnahtarlarTemp;

private:
    HandOver handOver_;
    platform::RegistryRoot root_;
};
