// The POSIX stand-ins for Windows' drives, directory listings and registry keys.
#include "platform/directorylisting.h"
#include "platform/drives.h"
#include "platform/posix/mounttable.h"
#include "platform/registry.h"
#include "support/fixturetree.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

using Strings = std::vector<std::string>;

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
