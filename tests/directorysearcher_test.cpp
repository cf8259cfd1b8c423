// The folder walk on trees the tests build: its order, its separators, its per-drive limit and
// what it does with folders it cannot list. The same tests run on Linux and under Wine.
#include "main/collectors/tdirectorysearcher.h"
#include "support/fixturetree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mount.h>
#endif

using fixture::TempTree;
namespace fs = std::filesystem;

namespace {

// Runs a walk over the given roots on this thread; nullopt when nothing was handed over.
std::optional<std::vector<std::string>> walk(std::vector<std::string> drives)
{
    std::optional<std::vector<std::string>> result;
    TDirectorySearcher searcher([&](TStringList&& list) { result = list.lines(); },
                                [drives] { return drives; });
    searcher.RunHere();
    return result;
}

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// A tree of `count` folders below root, in groups of 20.
void makeWideTree(const TempTree& tree, int count)
{
    for (int i = 0; i < count; ++i)
        tree.make(fixture::numbered("g", i / 20) + fixture::numbered("/f", i % 20));
}

// What a walk of such a tree finds without a limit: the folders, their group folders, and the
// fixture's root.
int folderCount(int count)
{
    return count + (count + 19) / 20 + 1;
}

} // namespace

TEST(TDirectorySearcher, RecordsEveryFolderInPreOrderWithOneTrailingSeparator)
{
    TempTree tree("walk-order");
    for (const char* folder : {"a/a1", "a/a2/deep", "b", "c/c1/c2/c3"})
        tree.make(folder);
#ifdef _WIN32
    const std::string h = "hidden";
    const fs::path hidden = tree.make(h);
    SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
#else
    const std::string h = ".hidden";
#endif
    tree.make(h + "/inside");
    std::ofstream(tree.root() / "file.txt") << "x";
    std::ofstream(tree.root() / "a" / "a1" / "file") << "x";

    const auto paths = walk({tree.drive()});
    ASSERT_TRUE(paths);
    EXPECT_EQ(fixture::preOrderFault(*paths, tree.drive()), "");
    // A fixture's root is an ordinary folder, so its "." entry records it first; a real drive's
    // root has no such entry (see the listing's tests).
    ASSERT_FALSE(paths->empty());
    EXPECT_EQ(paths->front(), tree.drive());
    std::vector<std::string> expected = {tree.drive()};
    for (const std::string& folder : std::vector<std::string>{"a", "a/a1", "a/a2", "a/a2/deep", "b", "c", "c/c1", "c/c1/c2",
                                     "c/c1/c2/c3", h, h + "/inside"})
        expected.push_back(tree.recorded(folder));
    // Files never appear.
    EXPECT_EQ(sorted(*paths), sorted(expected));
}

TEST(TDirectorySearcher, StopsAtExactly500PathsPerDrive)
{
    for (int count : {40, 499, 600}) {
        TempTree tree("walk-limit");
        makeWideTree(tree, count);
        const auto paths = walk({tree.drive()});
        ASSERT_TRUE(paths);
        const auto expected = static_cast<std::size_t>(std::min(folderCount(count), 500));
        EXPECT_EQ(paths->size(), expected) << count << " folders";
        EXPECT_EQ(fixture::preOrderFault(*paths, tree.drive()), "") << count;
        EXPECT_EQ(std::set<std::string>(paths->begin(), paths->end()).size(), paths->size());
    }
}

// The count starts again for every drive; a drive that cannot be listed yields nothing and the
// next one is still walked.
TEST(TDirectorySearcher, WalksTheDrivesOneAfterAnother)
{
    TempTree first("walk-drive1"), second("walk-drive2"), third("walk-drive3");
    first.make("x/y");
    makeWideTree(second, 700);
    third.make("z");
    const std::string missing = fixture::utf8(first.root() / "no such drive") + platform::kPathSeparator;

    const auto paths = walk({first.drive(), missing, second.drive(), third.drive()});
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->size(), 3u + 500u + 2u);
    EXPECT_EQ((*paths)[0], first.drive());
    EXPECT_EQ((*paths)[1], first.recorded("x"));
    EXPECT_EQ((*paths)[2], first.recorded("x/y"));
    EXPECT_TRUE(std::all_of(paths->begin() + 3, paths->begin() + 503,
                            [&](const std::string& p) { return p.rfind(second.drive(), 0) == 0; }));
    EXPECT_EQ((*paths)[503], third.drive());
    EXPECT_EQ((*paths)[504], third.recorded("z"));
}

TEST(TDirectorySearcher, NoDrivesHandsOverAnEmptyList)
{
    const auto paths = walk({});
    ASSERT_TRUE(paths);
    EXPECT_TRUE(paths->empty());
}

// An error inside the walk ends it quietly, without a hand-over.
TEST(TDirectorySearcher, AnErrorEndsTheWalkWithoutHandOver)
{
    bool handedOver = false;
    TDirectorySearcher searcher([&](TStringList&&) { handedOver = true; },
                                []() -> std::vector<std::string> { throw std::bad_alloc(); });
    searcher.RunHere();
    EXPECT_FALSE(handedOver);
}

#ifndef _WIN32


TEST(TDirectorySearcher, AnUnreadableFolderYieldsNothingAndItsSiblingsAreWalked)
{
    TempTree tree("walk-unreadable");
    for (const char* folder : {"a", "b/b1", "c/c1"})
        tree.make(folder);
    fs::permissions(tree.root(), fs::perms::all, fs::perm_options::add); // nobody may enter
    fs::permissions(tree.root() / "b", fs::perms::none);
    const auto paths = fixture::runUnprivileged([&] { return walk({tree.drive()}).value_or(std::vector<std::string>{"no hand-over"}); });
    fs::permissions(tree.root() / "b", fs::perms::owner_all);
    EXPECT_EQ(sorted(paths),
              sorted({tree.drive(), tree.recorded("a"), tree.recorded("c"), tree.recorded("c/c1")}));
}

// Links are not folders: a loop through links ends, and what a link points to is not walked
// through the link. Names are recorded as the file system gives them, whatever their bytes.
TEST(TDirectorySearcher, FollowsNoLinksAndKeepsNamesAsTheyAre)
{
    TempTree tree("walk-links");
    TempTree elsewhere("walk-links-target");
    tree.make("a/b");
    elsewhere.make("outside");
    fs::create_directory_symlink(tree.root(), tree.root() / "a" / "loop");
    fs::create_directory_symlink("..", tree.root() / "a" / "b" / "up");
    fs::create_directory_symlink(elsewhere.root(), tree.root() / "away");
    const std::string odd[] = {"not utf-8 \xff\xfe", "line\nbreak", "carriage\rreturn"};
    for (const auto& name : odd)
        tree.make(name + "/child");

    const auto paths = walk({tree.drive()});
    ASSERT_TRUE(paths);
    EXPECT_EQ(fixture::preOrderFault(*paths, tree.drive()), "");
    std::vector<std::string> expected = {tree.drive(), tree.recorded("a"), tree.recorded("a/b")};
    for (const auto& name : odd) {
        expected.push_back(tree.recorded(name));
        expected.push_back(tree.recorded(name + "/child"));
    }
    EXPECT_EQ(sorted(*paths), sorted(expected));
}

// Every mount point ends a walk, also where the device number does not change: a bind mount of
// a folder of the same file system (even of the folder onto itself) is a drive of its own, walked
// as such and not again inside the drive it sits in, and its root is not recorded, like any
// drive's root.
TEST(TDirectorySearcher, StopsAtEveryMountPoint)
{
    enum class Mount { BindSameFileSystem, BindOntoItself, OtherFileSystem };
    const struct {
        const char* what;
        Mount mount;
    } cases[] = {
        {"a bind mount of a folder of the same file system", Mount::BindSameFileSystem},
        {"a folder bound onto itself", Mount::BindOntoItself},
        {"another file system (tmpfs)", Mount::OtherFileSystem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree("walk-mounts");
        tree.make("data/inner/deep");
        const fs::path point = tree.make("point");
        const std::string pointDrive = tree.recorded("point");
        const auto paths = fixture::runInChild([&]() -> std::vector<std::string> {
            if (!fixture::enterOwnMountNamespace())
                return {fixture::kNoMountNamespace};
            bool mounted = false;
            switch (c.mount) {
            case Mount::BindSameFileSystem:
                mounted = fixture::bindMount(tree.root() / "data", point);
                break;
            case Mount::BindOntoItself:
                fs::create_directories(point / "inner" / "deep");
                mounted = fixture::bindMount(point, point);
                break;
            case Mount::OtherFileSystem:
                mounted = ::mount("tidyglow-test", point.c_str(), "tmpfs", 0, "size=1m") == 0;
                fs::create_directories(point / "inner" / "deep");
                break;
            }
            if (!mounted)
                return {"child: cannot mount"};
            return walk({tree.drive(), pointDrive}).value_or(std::vector<std::string>{"no hand-over"});
        });
        if (paths == std::vector<std::string>{fixture::kNoMountNamespace})
            GTEST_SKIP() << paths.front();
        const std::vector<std::string> expected = {
            tree.drive(), tree.recorded("data"), tree.recorded("data/inner"), tree.recorded("data/inner/deep"),
            tree.recorded("point/inner"), tree.recorded("point/inner/deep")};
        EXPECT_EQ(paths, expected);
    }
}

// A tree deeper than the limit: the walk records the first 500 levels and stops, without
// running out of stack.
TEST(TDirectorySearcher, AVeryDeepTreeIsBounded)
{
    TempTree tree("walk-deep");
    fs::path p = tree.root();
    for (int i = 0; i < 800; ++i)
        p /= "d";
    fs::create_directories(p);
    const auto paths = walk({tree.drive()});
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->size(), 500u);
    EXPECT_EQ(fixture::preOrderFault(*paths, tree.drive()), "");
}

#endif
