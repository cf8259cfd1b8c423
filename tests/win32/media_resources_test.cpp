// The media the Windows program carries as named RT_RCDATA resources (assets/win32/media.rc),
// carried by this test program the same way and looked up as the program looks them up.
#include "assets/win32/rcdata.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string fileBytes(const std::string& relative)
{
    std::ifstream in(std::string(testpaths::assets) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Carried {
    const char* name;
    const char* file;
};
constexpr Carried kCarried[] = {
    {"DISK", "media/DISK.gif"},       {"DOUBLE", "media/DOUBLE.gif"},
    {"GAMING", "media/GAMING.gif"},   {"PIE", "media/PIE.gif"},
    {"GEAR", "media/GEAR.gif"},       {"STATUS", "media/STATUS.gif"},
    {"FOUND", "media/FOUND.wav"},     {"FIXED", "media/FIXED.wav"},
    {"COMPLETE", "media/COMPLETE.wav"}, {"LOTTIE_GAUGE", "media/gauge.json"},
    {"LOTTIE_COMPLETE", "media/complete.json"},
};

} // namespace

TEST(MediaResources, EveryMediumIsFoundByNameWithTheFileBytes)
{
    for (const Carried& c : kCarried) {
        const std::string expected = fileBytes(c.file);
        ASSERT_GT(expected.size(), 100u) << c.file << " not readable from the test";
        const auto bytes = assets::win32::programResource(c.name);
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_EQ(std::string(bytes->data, bytes->size), expected) << c.name;
    }
}

TEST(MediaResources, AreEnglishUnitedStatesRcdata)
{
    for (const Carried& c : kCarried) {
        std::wstring name(c.name, c.name + std::char_traits<char>::length(c.name));
        EXPECT_NE(FindResourceExW(nullptr, MAKEINTRESOURCEW(10), name.c_str(),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
                  nullptr)
            << c.name;
    }
}

// Windows looks resource names up without regard to case; the program asks in upper case.
TEST(MediaResources, NamesIgnoreCase)
{
    const auto upper = assets::win32::programResource("STATUS");
    const auto lower = assets::win32::programResource("status");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->data, lower->data);
}

TEST(MediaResources, NamesNotCarriedFindNothing)
{
    // "CLOUDS" is a picture nobody reads, so the program does not carry it; "#1" would be a
    // numeric id, and the file names with their extensions are no resource names.
    for (const char* name : {"CLOUDS", "", "#1", "DISK.gif", "DISK ", "GAUGE", "\xC3\x9C"})
        EXPECT_FALSE(assets::win32::programResource(name)) << '"' << name << '"';
    EXPECT_FALSE(assets::win32::programResource(std::string_view("DISK\0X", 6)));
}
