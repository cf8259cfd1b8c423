// The registry walk on keys the test makes: a settings tree of folders on Linux, keys of its own
// under HKEY_CURRENT_USER under Wine.
#include "main/collectors/tregistrysearcher.h"
#include "support/fixturetree.h"

#include <gtest/gtest.h>

#include <optional>

#ifdef _WIN32
#include <windows.h>
#include "platform/win32/widestring.h"
#else
#include <unistd.h>
#endif

namespace {

// Keys below SOFTWARE for one test, given as paths like "A\\A1".
class RegistryFixture {
public:
    explicit RegistryFixture(const std::string& name)
#ifdef _WIN32
        : base_("Software\\TidyglowTest-" + name + "-" + std::to_string(GetCurrentProcessId()))
    {
        removeAll();
        addKey("");
    }
    ~RegistryFixture() { removeAll(); }
    void addKey(const std::string& path)
    {
        const std::string full = base_ + "\\SOFTWARE" + (path.empty() ? "" : "\\" + path);
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, platform::win32::widen(full).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
        else
            ADD_FAILURE() << "cannot create " << full;
    }
    platform::RegistryRoot root() const { return {base_}; }
    // A root whose SOFTWARE does not exist.
    platform::RegistryRoot missingRoot() const { return {base_ + "\\missing"}; }

private:
    void removeAll() { RegDeleteTreeW(HKEY_CURRENT_USER, platform::win32::widen(base_).c_str()); }
    std::string base_;
#else
        : tree_("registry-" + name)
    {
    }
    void addKey(const std::string& path)
    {
        std::string folder = path;
        for (char& c : folder)
            if (c == '\\')
                c = '/';
        tree_.make(folder);
    }
    platform::RegistryRoot root() const { return {fixture::utf8(tree_.root())}; }
    platform::RegistryRoot missingRoot() const { return {fixture::utf8(tree_.root() / "missing")}; }

private:
    fixture::TempTree tree_;
#endif
};

std::optional<std::vector<std::string>> walk(const platform::RegistryRoot& root)
{
    std::optional<std::vector<std::string>> result;
    TRegistrySearcher searcher([&](TStringList&& list) { result = list.lines(); }, root);
    searcher.RunHere();
    return result;
}

using Names = std::vector<std::string>;

} // namespace

TEST(TRegistrySearcher, ListsLevelOneThenEachKeysSubkeys)
{
    RegistryFixture keys("order");
    for (const char* key : {"A\\A1", "A\\A2", "A\\A1\\too deep", "B"})
        keys.addKey(key);
    EXPECT_EQ(walk(keys.root()), (Names{"A", "B", "A1", "A2"}));
}

TEST(TRegistrySearcher, KeepsDuplicatesAndSpacesAndDropsBlankNames)
{
    RegistryFixture keys("names");
    for (const char* key : {"A\\Same", "B\\Same", " Spaced \\Inner", "   \\Hidden below a blank"})
        keys.addKey(key);
    // " Spaced " is read with its spaces for level 2; "   " is neither listed nor walked.
    EXPECT_EQ(walk(keys.root()), (Names{" Spaced ", "A", "B", "Inner", "Same", "Same"}));
}

// The level-1 copy goes through the text form: a name with a line break becomes two names,
// each read at level 2 (the second part is a key here too); the whole name is never read.
TEST(TRegistrySearcher, ALineBreakSplitsAName)
{
    RegistryFixture keys("linebreak");
    for (const char* key : {"Line\\L1", "Line\nBreak\\Never", "Break\\B1"})
        keys.addKey(key);
    EXPECT_EQ(walk(keys.root()),
              (Names{"Break", "Line", "Line", "Break", "B1", "L1", "L1", "B1"}));
}

TEST(TRegistrySearcher, AnUnreadableSoftwareGivesAnEmptyList)
{
    RegistryFixture keys("missing");
    EXPECT_EQ(walk(keys.missingRoot()), Names{});
#ifndef _WIN32
    EXPECT_EQ(walk(platform::RegistryRoot{""}), Names{}) << "no settings tree at all";
#endif
}

#ifndef _WIN32
// A key whose subkeys cannot be read keeps its own name; an unreadable SOFTWARE gives nothing.
TEST(TRegistrySearcher, UnreadableKeysContributeNoNames)
{
    fixture::TempTree tree("registry-unreadable");
    for (const char* key : {"A/A1", "Closed/C1", "Z/Z1"})
        tree.make(key);
    namespace fs = std::filesystem;
    fs::permissions(tree.root(), fs::perms::all, fs::perm_options::add);
    fs::permissions(tree.root() / "Closed", fs::perms::none);
    const platform::RegistryRoot root{fixture::utf8(tree.root())};
    const auto names = fixture::runUnprivileged([&] { return walk(root).value_or(Names{"no hand-over"}); });
    EXPECT_EQ(names, (Names{"A", "Closed", "Z", "A1", "Z1"}));

    fs::permissions(tree.root(), fs::perms::none);
    const auto none = fixture::runUnprivileged([&] { return walk(root).value_or(Names{"no hand-over"}); });
    EXPECT_EQ(none, Names{});
    fs::permissions(tree.root(), fs::perms::owner_all);
    fs::permissions(tree.root() / "Closed", fs::perms::owner_all);
}

// Links in the settings tree lead elsewhere (/etc, /proc, the folder above): they are no keys
// and are never read, at either level, also when a name split at its line break names one.
TEST(TRegistrySearcher, FollowsNoLinks)
{
    fixture::TempTree tree("registry-links");
    for (const char* key : {"real/inner", "a\netc"})
        tree.make(key);
    namespace fs = std::filesystem;
    fs::create_directory_symlink("/etc", tree.root() / "etc");
    fs::create_directory_symlink("..", tree.root() / "up");
    fs::create_directory_symlink("/proc", tree.root() / "real" / "proc");
    fs::create_directory_symlink(".", tree.root() / "real" / "loop");
    // "a\netc" is listed as "a" and "etc"; both are read at level 2, "etc" being the link.
    EXPECT_EQ(walk(platform::RegistryRoot{fixture::utf8(tree.root())}), (Names{"a", "etc", "real", "inner"}));
}

// Linux: SOFTWARE is $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
TEST(RegistryRoot, IsTheUsersSettingsTree)
{
    // The caller's own environment decides nothing: both variables are set here and put back.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
        explicit Saved(const char* n) : name(n)
        {
            if (const char* v = std::getenv(n))
                value = v;
        }
        ~Saved() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
    } config("XDG_CONFIG_HOME"), home("HOME");
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(platform::RegistryRoot::currentUser().location, "/somewhere/config");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(platform::RegistryRoot::currentUser().location, "/home/someone/.config");
}
#endif
