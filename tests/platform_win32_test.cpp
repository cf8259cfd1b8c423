// The Windows services that have no POSIX twin with the same behaviour: the temporary folder as
// the system reports it, writing files with Windows' sharing rules, drives and listings. Runs
// under Wine.
#include "platform/directorylisting.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/tempfolder.h"
#include "platform/win32/widestring.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::string utf8(const fs::path& p)
{
    const auto s = p.u8string();
    return {s.begin(), s.end()};
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name)
    {
        wchar_t buffer[32768];
        const DWORD n = GetEnvironmentVariableW(name, buffer, 32768);
        if (n > 0 && n < 32768)
            old_ = std::wstring(buffer, n);
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedEnvironment() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

class Win32Platform : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path()
               / ("tidyglow-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                  + "-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

} // namespace

TEST_F(Win32Platform, TempFolderEndsWithSeparatorAndIsItsOwnLongForm)
{
    const std::string path = platform::userTempFolder().path;
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '\\');
    const fs::path folder(std::u8string(path.begin(), path.end()));
    EXPECT_TRUE(fs::is_directory(folder));
    wchar_t longForm[MAX_PATH * 4];
    ASSERT_GT(GetLongPathNameW(folder.c_str(), longForm, MAX_PATH * 4), 0u);
    EXPECT_EQ(std::wstring(longForm), folder.wstring());
}

// The system may report the folder under its short 8.3 name; the program gets the long form.
// A folder that does not exist cannot be expanded, so there is no temporary folder at all.
TEST_F(Win32Platform, TempFolderIsExpandedToItsLongFormOrEmpty)
{
    const fs::path longFolder = root / "A folder with a rather long name";
    fs::create_directories(longFolder);
    wchar_t shortForm[MAX_PATH * 4];
    ASSERT_GT(GetShortPathNameW(longFolder.c_str(), shortForm, MAX_PATH * 4), 0u);
    ASSERT_NE(std::wstring(shortForm), longFolder.wstring()) << "no short names on this volume";

    const struct {
        std::wstring tmp;
        std::string expected;
    } cases[] = {
        {shortForm, utf8(longFolder) + "\\"},
        {std::wstring(shortForm) + L"\\", utf8(longFolder) + "\\"},
        {(root / "missing").wstring(), ""},
    };
    for (const auto& c : cases) {
        ScopedEnvironment tmp(L"TMP", c.tmp);
        ScopedEnvironment temp(L"TEMP", c.tmp);
        EXPECT_EQ(platform::userTempFolder().path, c.expected);
    }
}

TEST_F(Win32Platform, WriteWholeFileCreatesAndTruncates)
{
    std::string big(1 << 20, 'x');
    std::string small("\0GIF89a\r\n\x1a", 10);
    const fs::path file = root / "STATUS.gif";

    const auto first = platform::writeWholeFile(utf8(file), big.data(), big.size());
    EXPECT_EQ(first.status, platform::WriteStatus::Ok) << first.message;
    EXPECT_EQ(readAll(file), big);

    // A larger file of the same name is replaced entirely.
    const auto second = platform::writeWholeFile(utf8(file), small.data(), small.size());
    EXPECT_EQ(second.status, platform::WriteStatus::Ok) << second.message;
    EXPECT_EQ(fs::file_size(file), small.size());
    EXPECT_EQ(readAll(file), small);

    const auto empty = platform::writeWholeFile(utf8(file), nullptr, 0);
    EXPECT_EQ(empty.status, platform::WriteStatus::Ok) << empty.message;
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(Win32Platform, WriteWholeFileTakesUnicodeNames)
{
    const fs::path file = root / u8"Ünïcødé ✓.wav";
    const std::string bytes = "RIFF";
    EXPECT_EQ(platform::writeWholeFile(utf8(file), bytes.data(), bytes.size()).status,
              platform::WriteStatus::Ok);
    EXPECT_EQ(readAll(file), bytes);
    EXPECT_TRUE(platform::fileExists(utf8(file)));
}

// A folder in the way, a missing parent folder, and a file another handle holds without sharing
// all fail at creation, with the system's message text.
TEST_F(Win32Platform, WriteWholeFileReportsWhatCannotBeCreated)
{
    fs::create_directories(root / "FOUND.wav");
    const fs::path held = root / "held.gif";
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    const fs::path cases[] = {root / "FOUND.wav", root / "no such folder" / "x.gif", held};
    const std::string bytes = "data";
    for (const auto& path : cases) {
        const auto outcome = platform::writeWholeFile(utf8(path), bytes.data(), bytes.size());
        EXPECT_EQ(outcome.status, platform::WriteStatus::CannotCreate) << utf8(path);
        EXPECT_FALSE(outcome.message.empty()) << utf8(path);
    }
    CloseHandle(holder);
    EXPECT_EQ(fs::file_size(held), 0u);
}

TEST_F(Win32Platform, FileExistsForFilesOnly)
{
    std::ofstream(root / "a.gif") << "GIF";
    EXPECT_TRUE(platform::fileExists(utf8(root / "a.gif")));
    EXPECT_FALSE(platform::fileExists(utf8(root)));
    EXPECT_FALSE(platform::fileExists(utf8(root / "missing.gif")));
}

TEST(Win32Drives, EveryRootIsALetterColonBackslashInOrder)
{
    const std::vector<std::string> drives = platform::logicalDrives();
    ASSERT_FALSE(drives.empty());
    for (const auto& d : drives) {
        ASSERT_EQ(d.size(), 3u) << d;
        EXPECT_TRUE(d[0] >= 'A' && d[0] <= 'Z') << d;
        EXPECT_EQ(d.substr(1), ":\\");
    }
    EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::string systemDrive = platform::win32::narrow(std::wstring(windows, 1)) + ":\\";
    EXPECT_NE(std::find(drives.begin(), drives.end(), systemDrive), drives.end()) << systemDrive;
}

namespace {

std::vector<std::string> listNames(const std::string& folder)
{
    platform::DirectoryListing listing(folder);
    std::vector<std::string> names;
    platform::DirectoryEntry entry;
    while (listing.next(entry))
        names.push_back(entry.name);
    return names;
}

} // namespace

// A drive's root has no "." entry; every other folder lists "." and ".." (the walk relies on the
// "." entry; their position is not checked, as only the file system knows it). The pattern for a
// root ends in two backslashes, which the file search takes as one.
TEST_F(Win32Platform, ListingsOfRootsAndFolders)
{
    const std::string systemDrive = utf8(fs::path(root.root_name())) + "\\";
    const auto rootNames = listNames(systemDrive);
    ASSERT_FALSE(rootNames.empty()) << systemDrive;
    EXPECT_EQ(std::count(rootNames.begin(), rootNames.end(), "."), 0);

    fs::create_directories(root / "sub");
    std::ofstream(root / "file.txt") << "x";
    platform::DirectoryListing listing(utf8(root));
    ASSERT_TRUE(listing.isOpen());
    std::vector<std::string> directories, names;
    platform::DirectoryEntry entry;
    while (listing.next(entry)) {
        names.push_back(entry.name);
        if (entry.isDirectory)
            directories.push_back(entry.name);
    }
    std::sort(directories.begin(), directories.end());
    EXPECT_EQ(directories, (std::vector<std::string>{".", "..", "sub"}));
    EXPECT_EQ(names.size(), 4u);
    EXPECT_FALSE(platform::DirectoryListing(utf8(root / "missing")).isOpen());
}
