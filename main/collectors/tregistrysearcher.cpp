#include "main/collectors/tregistrysearcher.h"

#include <algorithm>
#include <cstdint>

namespace {

// True when the name holds a character above U+0020. In UTF-8 every character up to U+0020 is
// one byte of that value, and every byte of a longer character is above it.
bool hasVisibleCharacter(const std::string& name)
{
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 0x20; });
}

} // namespace

TRegistrySearcher::TRegistrySearcher(HandOver handOver, platform::RegistryRoot root)
    : handOver_(std::move(handOver)), root_(std::move(root))
{
}

void TRegistrySearcher::Start(HandOver handOver, platform::RegistryRoot root)
{
    TThread::Start(std::make_unique<TRegistrySearcher>(std::move(handOver), std::move(root)));
}

void TRegistrySearcher::Execute()
{
    SearchSoftwareKeys();
}

void TRegistrySearcher::AddSubKeyNames(const std::string& Key)
{
    // A fresh accessor per key, closed on the way out: at most one key is open at a time.
    platform::TRegistry registry(root_);
    registry.OpenKeyReadOnly(Key); // a key that cannot be opened lists no names
    TStringList names;
    registry.GetKeyNames(names);
    for (const std::string& name : names.lines())
        if (hasVisibleCharacter(name))
            RegAnahtarlarTemp.append(name);
}

void TRegistrySearcher::SearchSoftwareKeys()
{
    RegAnahtarlarTemp.clear();
    AddSubKeyNames("SOFTWARE");

    // The copy does not change below, so the names added at level 2 are not walked in turn.
    TStringList levelOne;
    levelOne.setText(RegAnahtarlarTemp.text());
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(levelOne.count()); ++i)
        AddSubKeyNames("SOFTWARE\\" + levelOne[static_cast<std::size_t>(i)]);

    TStringList result;
    result.setText(RegAnahtarlarTemp.text());
    if (handOver_)
        handOver_(std::move(result));
}
