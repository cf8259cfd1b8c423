/*
 * Builds a version block as a tree of nodes and flattens it into bytes by recursion. The node
 * builders store each value already encoded, with its length in the unit its type calls for, so
 * the serializer copies values without interpreting them. programVersionBlock joins the two
 * halves: it packs the version numbers into the fixed part, puts the string table and the
 * translation under the root, and serializes the whole. All numbers pass through the append
 * helpers, which write the low byte first whatever the machine's own order.
 */
#include "versioninfo/blockbuilder.h"

#include "versioninfo/utf16.h"

#include <stdexcept>

namespace versioninfo {

namespace {

// Bits above the low 16 are dropped. 0x04E4 becomes the bytes E4 04.
void appendWord16(std::vector<unsigned char>& out, uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// The low word goes first, so 0xFEEF04BD becomes BD 04 EF FE.
void appendWord32(std::vector<unsigned char>& out, uint32_t value)
{
    appendWord16(out, value & 0xFFFF);
    appendWord16(out, value >> 16);
}

// The terminator is written for empty text too, which therefore takes two bytes.
void appendUtf16(std::vector<unsigned char>& out, const std::string& text)
{
    for (const char16_t unit : utf8ToUtf16(text))
        appendWord16(out, unit);
    appendWord16(out, 0);
}

// Counts from the start of the vector, so it is right only while that start itself lies on a
// 32-bit boundary of the finished block.
void padTo32Bits(std::vector<unsigned char>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

std::string versionText(const ProgramVersion& v)
{
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch)
        + "." + std::to_string(v.tweak);
}

} // namespace

VersionNode VersionNode::text(std::string key, const std::string& value)
{
    VersionNode node;
    node.key = std::move(key);
    node.type = 1;
    appendUtf16(node.value, value);
    node.valueLength = static_cast<uint16_t>(node.value.size() / 2);
    return node;
}

// The value stays empty and its length 0, so the children follow the padded key directly.
VersionNode VersionNode::group(std::string key, std::vector<VersionNode> children)
{
    VersionNode node;
    node.key = std::move(key);
    node.type = 1;
    node.children = std::move(children);
    return node;
}

VersionNode VersionNode::translation(const std::vector<std::pair<uint16_t, uint16_t>>& pairs)
{
    VersionNode node;
    node.key = "Translation";
    node.type = 0;
    for (const auto& [language, codePage] : pairs) {
        appendWord16(node.value, language);
        appendWord16(node.value, codePage);
    }
    // Binary values count bytes, not characters: one pair gives 4.
    node.valueLength = static_cast<uint16_t>(node.value.size());
    return node;
}

VersionNode versionRoot(const FixedFileInfo* fixed, std::vector<VersionNode> children)
{
    VersionNode root;
    root.key = "VS_VERSION_INFO";
    root.type = 0;
    if (fixed != nullptr) {
        appendWord32(root.value, 0xFEEF04BD); // signature
        appendWord32(root.value, 0x00010000); // structure version 1.0
        // The order of this list is the stored layout and must not change. With the two words
        // above it makes 13 words, 52 bytes.
        for (const uint32_t word :
             {fixed->fileVersionMS, fixed->fileVersionLS, fixed->productVersionMS,
              fixed->productVersionLS, fixed->fileFlagsMask, fixed->fileFlags, fixed->fileOS,
              fixed->fileType, fixed->fileSubtype, fixed->fileDateMS, fixed->fileDateLS})
            appendWord32(root.value, word);
        root.valueLength = static_cast<uint16_t>(root.value.size());
    }
    root.children = std::move(children);
    return root;
}

std::vector<unsigned char> serializeVersionNode(const VersionNode& node)
{
    std::vector<unsigned char> out;
    // The length is known only once all children are in place, so two zero bytes hold its
    // position.
    appendWord16(out, 0); // wLength, filled in below
    appendWord16(out, node.valueLength);
    appendWord16(out, node.type);
    appendUtf16(out, node.key);
    padTo32Bits(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const VersionNode& child : node.children) {
        padTo32Bits(out);
        // The child pads relative to its own start. That agrees with the whole block because the
        // line above has just brought this position to a multiple of 4.
        const std::vector<unsigned char> bytes = serializeVersionNode(child);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    if (out.size() > 0xFFFF)
        throw std::length_error("version node \"" + node.key + "\" is longer than 65535 bytes");
    // The length covers header, key, padding, value and children. A "Translation" node with one
    // pair has 6 + 24 = 30 bytes, padded to 32, plus 4 for the value: 36, stored as 24 00.
    out[0] = static_cast<unsigned char>(out.size() & 0xFF);
    out[1] = static_cast<unsigned char>(out.size() >> 8);
    return out;
}

std::vector<unsigned char> programVersionBlock(const ProgramVersion& version)
{
    FixedFileInfo fixed;
    // Major goes in the high half and minor in the low one: 1 and 2 give 0x00010002. The cast
    // comes before the shift because a 16-bit operand would be promoted to signed int, and a large
    // major would reach its sign bit.
    fixed.fileVersionMS = static_cast<uint32_t>(version.major) << 16 | version.minor;
    fixed.fileVersionLS = static_cast<uint32_t>(version.patch) << 16 | version.tweak;
    fixed.productVersionMS = fixed.fileVersionMS;
    fixed.productVersionLS = fixed.fileVersionLS;
    fixed.fileFlagsMask = 0x3F;
    fixed.fileFlags = 0;
    fixed.fileOS = 0x4;   // 32-bit Windows
    fixed.fileType = 0x1; // application
    fixed.fileSubtype = 0;

    const std::string number = versionText(version);
    // The key spells the language and code page in hex and must agree with the translation pair
    // below, from which readers form the path to this table.
    VersionNode table = VersionNode::group("040904E4", {
        VersionNode::text("CompanyName", version.company),
        VersionNode::text("FileDescription", version.product),
        VersionNode::text("FileVersion", number),
        VersionNode::text("InternalName", version.product),
        VersionNode::text("LegalTrademarks", version.company),
        VersionNode::text("OriginalFilename", version.originalFilename),
        VersionNode::text("ProgramID", version.programId),
        VersionNode::text("ProductName", version.product),
        VersionNode::text("ProductVersion", number),
        VersionNode::text("Comments", version.company),
    });
    return serializeVersionNode(versionRoot(&fixed, {
        VersionNode::group("StringFileInfo", {std::move(table)}),
        VersionNode::group("VarFileInfo", {VersionNode::translation({{0x0409, 0x04E4}})}),
    }));
}

} // namespace versioninfo
