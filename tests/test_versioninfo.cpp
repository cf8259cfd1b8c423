// The version reader on blocks the tests build, on the program's own block, and on files with
// no block or a broken one. On Linux the blocks sit in ELF files; on Windows in version
// resources read by the system's own version API.
#include "versioninfo/versioninfo.h"

#include "platform/ownexe.h"
#include "support/versionfixture.h"
#include "versioninfo/blockbuilder.h"
#include "versioninfo/versionapi.h"

#ifndef _WIN32
#include "versioninfo/posix/versionsection.h"
#include "versioninfo/versionwalker.h"

#include <elf.h>
#endif

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using versioninfo::FixedFileInfo;
using versioninfo::VersionNode;
using Bytes = std::vector<unsigned char>;

namespace {

// --- Hand-written bytes -------------------------------------------------------------------

Bytes word(uint16_t value) { return {static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>(value >> 8)}; }
// Fills the gap before a part that must start on a 32-bit boundary counted from the start of the
// block. An eleven-character key ends 30 bytes into its node (6 + 24), so pad(2) moves the value
// to 32.
Bytes pad(std::size_t count) { return Bytes(count, 0); }
// Widens each character to one little-endian UTF-16 unit and appends a two-byte NUL, so "Ab" takes
// 6 bytes. The input must be ASCII: the bytes of a longer UTF-8 character would each become a unit
// of their own.
Bytes utf16z(const std::string& ascii)
{
    Bytes out;
    for (const char c : ascii) {
        out.push_back(static_cast<unsigned char>(c));
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}
// Joins the parts in the order given and adds no alignment of its own, so every gap a block needs
// has to be passed as a pad() part.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A block without a fixed part, one string table "040904b0" holding CompanyName "Ab", and the
// translation 0x0409/0x04B0, laid out by hand with every length and padding counted.
const Bytes handWrittenBlock = concat({
    word(0xD0), word(0), word(0), utf16z("VS_VERSION_INFO"), pad(2),                      // 0..40
    word(0x62), word(0), word(1), utf16z("StringFileInfo"),                               // 40..76
    word(0x3E), word(0), word(1), utf16z("040904b0"),                                     // 76..100
    word(0x26), word(3), word(1), utf16z("CompanyName"), pad(2), utf16z("Ab"),            // 100..138
    pad(2),                                                                               // 138..140
    word(0x44), word(0), word(1), utf16z("VarFileInfo"), pad(2),                          // 140..172
    word(0x24), word(4), word(0), utf16z("Translation"), pad(2), word(0x0409), word(0x04B0), // 172..208
});

// --- Blocks built for the cases -----------------------------------------------------------

FixedFileInfo fixedVersion(uint16_t major, uint16_t minor, uint16_t patch, uint16_t tweak)
{
    FixedFileInfo fixed;
    // The cast comes before the shift because a uint16_t is promoted to int, and 65535 << 16 does
    // not fit a 32-bit int. Major 10 and minor 15 give 0x000A000F.
    fixed.fileVersionMS = static_cast<uint32_t>(major) << 16 | minor;
    fixed.fileVersionLS = static_cast<uint32_t>(patch) << 16 | tweak;
    return fixed;
}

// Serializes a whole block: the root with its optional fixed part, then the string tables, then
// the translations. The tables keep the order given, which lets a case put a table where the
// reader must not simply take the first one. A null `fixed` is handed on to versionRoot as it is.
Bytes block(const FixedFileInfo* fixed, std::vector<VersionNode> tables,
            std::vector<std::pair<uint16_t, uint16_t>> translations)
{
    std::vector<VersionNode> children{VersionNode::group("StringFileInfo", std::move(tables))};
    // With no translations the VarFileInfo group is left out altogether instead of being written
    // empty. The "no translation" failure case depends on that.
    if (!translations.empty())
        children.push_back(VersionNode::group("VarFileInfo", {VersionNode::translation(translations)}));
    return versioninfo::serializeVersionNode(versioninfo::versionRoot(fixed, std::move(children)));
}

// Returns the path of the written file. A case that wants a program without a block calls
// writeProgramWithBlock itself with a null pointer, since a reference cannot express that.
std::string fileWith(const std::string& name, const Bytes& bytes)
{
    return versionfixture::writeProgramWithBlock(name, &bytes);
}

// The fields start from `data`, so a caller can see which of them the read replaced. An EOSError
// is not caught here and fails the calling test.
TEXEVersionData readFile(const std::string& path, TEXEVersionData data = {})
{
    ReadVersionData(path, data);
    return data;
}

// Turns the expected exception into text that can be compared. The fallback in parentheses matches
// none of the expected messages, so a read that succeeds by mistake fails the comparison.
// Exceptions of other types pass through and fail the test.
std::string thrownText(const std::string& path)
{
    TEXEVersionData data;
    try {
        ReadVersionData(path, data);
    } catch (const EOSError& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

} // namespace

// Ties the builder to bytes counted without it. The later cases read blocks made by the builder,
// so an error in its lengths or padding should show here first and not look like a fault of the
// reader.
TEST(VersionBlockBuilder, LaysOutBlocksAsCountedByHand)
{
    const Bytes built = versioninfo::serializeVersionNode(versioninfo::versionRoot(nullptr, {
        VersionNode::group("StringFileInfo", {VersionNode::group("040904b0", {VersionNode::text("CompanyName", "Ab")})}),
        VersionNode::group("VarFileInfo", {VersionNode::translation({{0x0409, 0x04B0}})}),
    }));
    EXPECT_EQ(built, handWrittenBlock);
}

TEST(ReadVersionData, ReadsAHandWrittenBlock)
{
    const std::string path = fileWith("handwritten", handWrittenBlock);
    const TEXEVersionData data = readFile(path);
    EXPECT_EQ(data.CompanyName, "Ab");
    // The block has no ProductName entry, so the field keeps the empty string it started with.
    EXPECT_EQ(data.ProductName, "");
    // No fixed part: all bits set.
    EXPECT_EQ(FileVersionMS(path), 0xFFFFFFFFu);
    // With all bits set both halves are 0xFFFF, so a file without a fixed part shows as
    // 65535.65535 and not as an empty text.
    EXPECT_EQ(FormatAppVersion(FileVersionMS(path)), "65535.65535");
}

TEST(ReadVersionData, TheProgramsOwnBlockNamesIt)
{
    const std::string self = platform::ownExecutablePath();
    TEXEVersionData data;
    // A marker set before the read. The program's block has no PrivateBuild entry, so the marker
    // must survive; a reader that cleared absent fields would erase it.
    data.PrivateBuild = "left alone";
    ReadVersionData(self, data);

    EXPECT_EQ(data.CompanyName + " - " + data.ProductName, "ZANDRIX - Tidyglow");
    // This number comes from the binary fixed part, while the FileVersion text below comes from
    // the string table. The two are stored separately, so both are checked.
    EXPECT_EQ(FormatAppVersion(FileVersionMS(self)), "1.2");

    // Every entry of the table "040904E4", found by the lower-case "040904e4"; "OriginalFileName"
    // finds "OriginalFilename"; entries the block lacks leave their fields as they were.
    EXPECT_EQ(data.FileDescription, "Tidyglow");
    EXPECT_EQ(data.FileVersion, "1.2.0.0");
    EXPECT_EQ(data.InternalName, "Tidyglow");
    // This field starts empty, so the check cannot tell an absent entry from an empty one; the
    // PrivateBuild marker covers the absent case.
    EXPECT_EQ(data.LegalCopyright, "");
    EXPECT_EQ(data.LegalTrademarks, "ZANDRIX");
    EXPECT_EQ(data.OriginalFileName, "tidyglow.exe");
    EXPECT_EQ(data.ProductVersion, "1.2.0.0");
    EXPECT_EQ(data.Comments, "ZANDRIX");
    EXPECT_EQ(data.PrivateBuild, "left alone");
    EXPECT_EQ(data.SpecialBuild, "");
}

TEST(ReadVersionData, FileVersionGivesMajorAndMinor)
{
    // The version numbers of the fixed part and the text expected from them. Patch and tweak go
    // into the low half, fileVersionLS, so the 3 and 4 of the first case must not show up in
    // "1.2".
    struct Case {
        FixedFileInfo fixed;
        const char* expected;
    };
    const Case cases[] = {
        {fixedVersion(1, 2, 3, 4), "1.2"},
        {fixedVersion(10, 15, 0, 0), "10.15"},
        {fixedVersion(65535, 0, 9, 9), "65535.0"}, // unsigned, never negative
    };
    for (const Case& c : cases) {
        const Bytes bytes = block(&c.fixed, {VersionNode::group("040904E4", {VersionNode::text("CompanyName", "C")})},
                                  {{0x0409, 0x04E4}});
        // The expected text is part of the file name, so each case gets a file of its own.
        const std::string path = fileWith(std::string("version-") + c.expected, bytes);
        EXPECT_EQ(FormatAppVersion(FileVersionMS(path)), c.expected);
        // Also proves that the string table is still found when a fixed part stands between the
        // root's key and its children.
        EXPECT_EQ(readFile(path).CompanyName, "C");
    }
}

TEST(ReadVersionData, UsesTheFirstTranslationsTableOnly)
{
    const FixedFileInfo fixed = fixedVersion(1, 0, 0, 0);
    // The second translation's table comes first and holds entries the first one lacks.
    const Bytes bytes = block(&fixed,
                              {VersionNode::group("040704E4", {VersionNode::text("CompanyName", "Zweite"),
                                                               VersionNode::text("ProductName", "Nur zweite")}),
                               VersionNode::group("040904E4", {VersionNode::text("CompanyName", "First")})},
                              {{0x0409, 0x04E4}, {0x0407, 0x04E4}});
    // A reader that took the first table in the block would return "Zweite". One that fell back to
    // the second translation for missing entries would fill ProductName with "Nur zweite". Both
    // must be ruled out, hence the two checks.
    const TEXEVersionData data = readFile(fileWith("two-translations", bytes));
    EXPECT_EQ(data.CompanyName, "First");
    EXPECT_EQ(data.ProductName, "");
}

TEST(ReadVersionData, NamesAreFoundWithoutRegardToCase)
{
    // The entry names vary too: one all upper case, one all lower case, and "OriginalFilename",
    // which differs from the field's name in one letter. The table name has the letters C, A and B
    // among its digits, so its case matters as well.
    const FixedFileInfo fixed = fixedVersion(1, 0, 0, 0);
    // "%.4x%.4x" of 0x0C0A/0x04B0 is "0c0a04b0"; the table is named in upper case.
    const Bytes bytes = block(&fixed,
                              {VersionNode::group("0C0A04B0", {VersionNode::text("COMPANYNAME", "Upper"),
                                                               VersionNode::text("OriginalFilename", "a.exe"),
                                                               VersionNode::text("productname", "lower")})},
                              {{0x0C0A, 0x04B0}});
    const TEXEVersionData data = readFile(fileWith("upper-case", bytes));
    EXPECT_EQ(data.CompanyName, "Upper");
    EXPECT_EQ(data.OriginalFileName, "a.exe");
    EXPECT_EQ(data.ProductName, "lower");
}

TEST(ReadVersionData, ValuesEndAtTheirFirstNulAndKeepTheirCharacters)
{
    const FixedFileInfo fixed = fixedVersion(1, 0, 0, 0);
    // The explicit length 7 keeps the NUL inside the first value; from a plain literal the string
    // would end after "Abc" and the case would test nothing. The last character of ProductName
    // takes four bytes in UTF-8 and so lies above U+FFFF, which means a surrogate pair in the
    // block's UTF-16.
    const Bytes bytes = block(&fixed,
                              {VersionNode::group("040904E4", {VersionNode::text("Comments", std::string("Abc\0def", 7)),
                                                               VersionNode::text("ProductName", "Tidyglow \xE2\x80\x93 \xF0\x9F\x98\x80"),
                                                               VersionNode::text("LegalCopyright", "")})},
                              {{0x0409, 0x04E4}});
    TEXEVersionData data;
    // Starts non-empty to separate two outcomes: an entry that is present but empty replaces the
    // field, while an absent entry leaves it alone.
    data.LegalCopyright = "replaced";
    ReadVersionData(fileWith("nul-ended", bytes), data);
    EXPECT_EQ(data.Comments, "Abc");
    EXPECT_EQ(data.ProductName, "Tidyglow \xE2\x80\x93 \xF0\x9F\x98\x80");
    EXPECT_EQ(data.LegalCopyright, ""); // found, and empty
}

TEST(ReadVersionData, AnEntryOfBinaryTypeIsNotReadPastTheBlock)
{
    // A binary node counts its value in bytes; read as characters, it would double. As the
    // block's last node it would lead past the buffer's end.
    VersionNode binary;
    binary.key = "ProductName";
    // Type 0 marks a binary value and type 1 text. The length 4 therefore means four bytes, two
    // UTF-16 units; taken as a character count it would mean eight bytes.
    binary.type = 0;
    // There is no NUL after the second character, so the reader has to stop at the value's length.
    binary.value = {'X', 0, 'y', 0};
    binary.valueLength = 4;
    // VarFileInfo comes first here, the reverse of block(), so that the binary entry is the last
    // node and its value ends exactly where the buffer does.
    const Bytes bytes = versioninfo::serializeVersionNode(versioninfo::versionRoot(nullptr, {
        VersionNode::group("VarFileInfo", {VersionNode::translation({{0x0409, 0x04E4}})}),
        VersionNode::group("StringFileInfo", {VersionNode::group("040904E4", {std::move(binary)})}),
    }));
    EXPECT_EQ(readFile(fileWith("binary-entry", bytes)).ProductName, "Xy");
}

TEST(ReadVersionData, FailuresRaiseTheOperatingSystemError)
{
    const FixedFileInfo fixed = fixedVersion(1, 2, 0, 0);
    const Bytes good = block(&fixed, {VersionNode::group("040904E4", {VersionNode::text("CompanyName", "C")})},
                             {{0x0409, 0x04E4}});
    // The root's length field lies in the half that is kept and still states the full size, so the
    // block claims more bytes than the file holds.
    const Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // The fixed part and the string table are intact. The reader names the table after the first
    // translation, so without one it cannot tell which table to read and has to fail.
    const Bytes noTranslation = block(&fixed, {VersionNode::group("040904E4", {VersionNode::text("CompanyName", "C")})}, {});

    // The code and message are compared on Linux alone. On Windows the system picks the code, and
    // the test checks the form of the text and that the message belongs to the code.
    struct Case {
        const char* what;
        std::string path;
        uint32_t linuxCode;
        const char* linuxMessage;
    };
    // The first path is that of a file just written plus "-not", so its folder exists and the file
    // itself is what is missing. That fits code 2, file not found, and not a missing folder.
    const Case cases[] = {
        {"missing file", versionfixture::writeProgramWithBlock("exists", nullptr) + "-not", 2,
         "The system cannot find the file specified."},
        {"no block", versionfixture::writeProgramWithBlock("no-block", nullptr), 1813,
         "The specified resource type cannot be found in the image file."},
        {"truncated block", fileWith("truncated", truncated), 13, "The data is invalid."},
        {"no translation", fileWith("no-translation", noTranslation), 1813,
         "The specified resource type cannot be found in the image file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = thrownText(c.path);
#ifdef _WIN32
        // The system's own codes and texts: a code other than 0, its message on the next line.
        const std::string prefix = "System Error.  Code: ";
        // rfind with start position 0 can match only at the beginning of the text. The check is
        // fatal because the substr calls below count from the end of the prefix.
        ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
        const std::size_t dot = text.find(".\r\n", prefix.size());
        ASSERT_NE(dot, std::string::npos) << text;
        // The digits stand between the prefix and the full stop: in "System Error.  Code: 2.\r\n"
        // the prefix is 21 characters long and the dot is at 22, leaving "2". The message starts
        // at dot + 3, behind the stop, CR and LF.
        const uint32_t code = static_cast<uint32_t>(std::stoul(text.substr(prefix.size(), dot - prefix.size())));
        EXPECT_NE(code, 0u);
        EXPECT_EQ(text.substr(dot + 3), versionapi::systemErrorMessage(code));
        EXPECT_FALSE(text.substr(dot + 3).empty());
#else
        // The same layout as on Windows, but with a bare line feed between code and message.
        EXPECT_EQ(text, "System Error.  Code: " + std::to_string(c.linuxCode) + ".\n" + c.linuxMessage);
#endif
        // Without a readable block there is no version number either. (A block cut short still
        // gives its fixed part to the system's own reader on Windows.)
        if (c.path.find("truncated") == std::string::npos && c.path.find("no-translation") == std::string::npos) {
            // The file name inside the path decides which cases get here, so renaming a fixture
            // file can change what is checked. The file without a translation is left out because
            // its fixed part still holds 1.2; only its strings cannot be looked up.
            EXPECT_EQ(FileVersionMS(c.path), 0xFFFFFFFFu);
        }
    }
}

TEST(EOSError, CodeZeroHasItsOwnText)
{
    // With code 0 there is no system message to quote, so the text has neither a code nor a second
    // line.
    EXPECT_STREQ(EOSError(0).what(), "A call to an OS function failed");
    EXPECT_EQ(EOSError(1813).ErrorCode, 1813u);
}

TEST(FormatAppVersion, HighWordDotLowWordUnsigned)
{
    EXPECT_EQ(FormatAppVersion(0x00010002), "1.2");
    EXPECT_EQ(FormatAppVersion(0x000A000F), "10.15");
    EXPECT_EQ(FormatAppVersion(0xFFFFFFFF), "65535.65535");
    // The high word is 0x8000. Shifted or printed as a signed number it would come out as -32768.
    EXPECT_EQ(FormatAppVersion(0x80000001), "32768.1");
}

#ifndef _WIN32

// --- Linux: our own version API on broken input --------------------------------------------

namespace {

// Works on its own copy, so handWrittenBlock stays intact for the other cases. The caller must
// keep offset + 1 inside the block, as nothing is checked here.
Bytes withWord(Bytes bytes, std::size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
    return bytes;
}

// The same ELF image with its section count and its name table's index moved into section 0,
// where files with very many sections keep them.
template <typename FileHeader, typename SectionHeader>
Bytes withNumbersInSectionZero(Bytes image)
{
    // The headers are copied out and back with memcpy because the byte vector promises no
    // alignment for them. The template arguments must match the image's class, Elf64 or Elf32,
    // since field sizes and offsets differ.
    FileHeader header;
    std::memcpy(&header, image.data(), sizeof header);
    SectionHeader first;
    std::memcpy(&first, image.data() + header.e_shoff, sizeof first);
    // Both numbers must be saved into section 0 before the file header's own fields are
    // overwritten below.
    first.sh_size = header.e_shnum;
    first.sh_link = header.e_shstrndx;
    // A count of 0 together with SHN_XINDEX tells a reader to take the real numbers from section
    // 0: the count from sh_size, the name table's index from sh_link.
    header.e_shnum = 0;
    header.e_shstrndx = SHN_XINDEX;
    std::memcpy(image.data(), &header, sizeof header);
    std::memcpy(image.data() + header.e_shoff, &first, sizeof first);
    return image;
}

} // namespace

TEST(VersionWalker, BrokenNodesAreReportedNotRead)
{
    using versioninfo::WalkStatus;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* path;
        WalkStatus expected;
    };
    // The offsets are those of the hand-written block. CompanyName runs from 100 to 138: length 4
    // is below the 6-byte header, 0x40 would end at 164, past the parent's end at 138, and 20 cuts
    // the node at 120 in the middle of its key. 174 is the value length of Translation, whose
    // value starts at 204, so 0x40 bytes would pass the end at 208. 144 is the type of
    // VarFileInfo.
    const Case cases[] = {
        {"sound", handWrittenBlock, "\\StringFileInfo\\040904B0\\CompanyName", WalkStatus::Found},
        {"no such entry", handWrittenBlock, "\\StringFileInfo\\040904B0\\ProductName", WalkStatus::NotFound},
        {"root longer than the buffer", withWord(handWrittenBlock, 0, 0xD4), "\\VarFileInfo\\Translation", WalkStatus::Malformed},
        {"child shorter than a header", withWord(handWrittenBlock, 100, 4), "\\StringFileInfo\\040904b0\\CompanyName", WalkStatus::Malformed},
        {"child past its parent", withWord(handWrittenBlock, 100, 0x40), "\\StringFileInfo\\040904b0\\CompanyName", WalkStatus::Malformed},
        {"key without its NUL", withWord(handWrittenBlock, 100, 20), "\\StringFileInfo\\040904b0\\CompanyName", WalkStatus::Malformed},
        {"value past its node", withWord(handWrittenBlock, 174, 0x40), "\\VarFileInfo\\Translation", WalkStatus::Malformed},
        {"unknown node type", withWord(handWrittenBlock, 144, 7), "\\VarFileInfo\\Translation", WalkStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        versioninfo::VersionValue value;
        EXPECT_EQ(versioninfo::findVersionValue(c.bytes.data(), c.bytes.size(), c.path, value), c.expected);
    }
    // Cut anywhere, the block is never read past its end (AddressSanitizer watches each copy).
    for (std::size_t size = 0; size < handWrittenBlock.size(); ++size) {
        // A vector of exactly this size puts the end of the allocation at the cut, so even one
        // byte read too far is caught. Passing the full block with a smaller size would hide it.
        // Size 0 is included.
        const Bytes cut(handWrittenBlock.begin(), handWrittenBlock.begin() + static_cast<std::ptrdiff_t>(size));
        versioninfo::VersionValue value;
        EXPECT_NE(versioninfo::findVersionValue(cut.data(), cut.size(), "\\VarFileInfo\\Translation", value),
                  versioninfo::WalkStatus::Found);
        // The root states 208 bytes, more than any cut holds, so no length is reported.
        EXPECT_EQ(versioninfo::versionBlockLength(cut.data(), cut.size()), 0u);
    }
}

TEST(VersionSection, FoundInElfFilesOfBothClassesAndOnlyThere)
{
    using versionfixture::elfImage;
    // The two images differ in more than their class: the version section comes after another one
    // here and before another one in the 32-bit image. It must be found by name and not by
    // position.
    const Bytes block64 = elfImage(true, {{".text", {0xC3}}, {".tidyglow_version", handWrittenBlock}});
    const Bytes block32 = elfImage(false, {{".tidyglow_version", handWrittenBlock}, {".data", {1, 2, 3}}});
    Bytes bigEndian = block64;
    // Byte 5 of an ELF file gives the byte order, and 2 means big-endian. Nothing else is changed,
    // so the refusal has to come from this byte.
    bigEndian[5] = 2;
    Bytes tableCut = block64;
    tableCut.resize(block64.size() - 10); // the section headers sit at the end
    // The wanted name is the beginning of this one, so a comparison that stopped at the wanted
    // length would accept it.
    const Bytes prefixOnly = elfImage(true, {{".tidyglow_version_x", handWrittenBlock}});
    const Bytes notElf{'M', 'Z', 0x90, 0, 3, 0, 0, 0};

    struct Case {
        const char* what;
        Bytes image;
        uint32_t expected;
    };
    // Damaged, foreign and blockless files all give the same error: the reader treats each as a
    // file without a version resource. The section 0 variants must load just like the plain
    // images.
    const Case cases[] = {
        {"64-bit", block64, 0},
        {"32-bit", block32, 0},
        {"64-bit, numbers in section 0", withNumbersInSectionZero<Elf64_Ehdr, Elf64_Shdr>(block64), 0},
        {"32-bit, numbers in section 0", withNumbersInSectionZero<Elf32_Ehdr, Elf32_Shdr>(block32), 0},
        {"big-endian", bigEndian, versionapi::errorResourceTypeNotFound},
        {"section table cut off", tableCut, versionapi::errorResourceTypeNotFound},
        {"only a longer name", prefixOnly, versionapi::errorResourceTypeNotFound},
        {"not ELF", notElf, versionapi::errorResourceTypeNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes read;
        EXPECT_EQ(versioninfo::loadVersionBlock(versioninfo::MemoryReader(c.image.data(), c.image.size()), read),
                  c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(read, handWrittenBlock);
        }
    }
}

TEST(VersionApi, SizeAndReadAgreeAndASmallBufferFails)
{
    const std::string path = fileWith("sizes", handWrittenBlock);
    const uint32_t size = versionapi::getFileVersionInfoSize(path);
    // Fatal, since the buffer and the too-small size below are both derived from it.
    ASSERT_EQ(size, handWrittenBlock.size());
    Bytes buffer(size);
    EXPECT_FALSE(versionapi::getFileVersionInfo(path, size - 1, buffer.data()));
    // The error code is read straight after the call it belongs to, because the next call replaces
    // it. The successful read below sets it back to 0.
    EXPECT_EQ(versionapi::lastErrorCode(), versionapi::errorInsufficientBuffer);
    ASSERT_TRUE(versionapi::getFileVersionInfo(path, size, buffer.data()));
    EXPECT_EQ(buffer, handWrittenBlock);
    EXPECT_EQ(versionapi::lastErrorCode(), 0u);
    // A folder is no program file.
    EXPECT_EQ(versionapi::getFileVersionInfoSize(testing::TempDir()), 0u);
    EXPECT_EQ(versionapi::lastErrorCode(), versionapi::errorAccessDenied);
}

#endif
