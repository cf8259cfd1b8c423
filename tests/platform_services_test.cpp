// The platform services that behave alike on every system: the program's own file and sounds.
#include "platform/ownexe.h"
#include "platform/sound.h"
#include "support/fixturetree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV file of the given length, silent.
void writeSilentWav(const fs::path& path, std::uint32_t milliseconds)
{
    const std::uint32_t rate = 22050;
    const std::uint32_t dataSize = rate * 2 * milliseconds / 1000;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    out << std::string(dataSize, '\0');
}

} // namespace

TEST(OwnExecutable, NamesThisTestProgram)
{
    const std::string path = platform::ownExecutablePath();
    ASSERT_FALSE(path.empty());
    const fs::path file = fixture::fromUtf8(path);
    EXPECT_TRUE(file.is_absolute()) << path;
    EXPECT_TRUE(fs::is_regular_file(file)) << path;
    EXPECT_EQ(file.stem().string(), "platform_services_test") << path;
}

// The sound call must not wait for playback or for a device: every case here returns, and within
// a bound far below the 3 s the playable file lasts (a synchronous call would take that long
// wherever a sound device exists). Nothing is reported for any of them.
TEST(Sound, ReturnsAtOnceWhateverTheFile)
{
    fixture::TempTree tree("sound");
    const fs::path& folder = tree.root();
    writeSilentWav(folder / "silence.wav", 3000);
    std::ofstream(folder / "broken.wav", std::ios::binary) << "not a sound";

    const struct {
        const char* what;
        fs::path path;
    } cases[] = {
        {"missing file", folder / "missing.wav"},
        {"not a sound", folder / "broken.wav"},
        {"a folder", folder},
        {"a playable sound", folder / "silence.wav"},
        {"the same sound again, cutting off the first", folder / "silence.wav"},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        platform::playSoundAsync(fixture::utf8(c.path));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    }
}
