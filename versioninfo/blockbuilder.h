#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes binary version blocks (VS_VERSIONINFO) the way the resource compiler lays them out:
// each node is its header, its UTF-16LE key with a NUL, padding to 32 bits, its value, and its
// children each on a 32-bit boundary; wLength ends after the last child, without trailing padding.
// The build uses it for the program's own block on Linux, the tests for blocks of their own.
namespace versioninfo {

struct VersionNode {
    std::string key;
    uint16_t type = 1;                // 1 text, 0 binary
    uint16_t valueLength = 0;         // wValueLength: characters for text, bytes for binary
    std::vector<unsigned char> value; // the value's bytes as stored
    std::vector<VersionNode> children;

    // A text entry of a string table: the value with its NUL, wValueLength in characters.
    static VersionNode text(std::string key, const std::string& value);
    // A node that only holds children (StringFileInfo, a string table, VarFileInfo).
    static VersionNode group(std::string key, std::vector<VersionNode> children);
    // "Translation" with its (language, code page) pairs.
    static VersionNode translation(const std::vector<std::pair<uint16_t, uint16_t>>& pairs);
};

// VS_FIXEDFILEINFO without its signature and structure version, which are always the same.
struct FixedFileInfo {
    uint32_t fileVersionMS = 0;
    uint32_t fileVersionLS = 0;
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
    uint32_t fileFlagsMask = 0;
    uint32_t fileFlags = 0;
    uint32_t fileOS = 0;
    uint32_t fileType = 0;
    uint32_t fileSubtype = 0;
    uint32_t fileDateMS = 0;
    uint32_t fileDateLS = 0;
};

// The root VS_VERSION_INFO node; without a fixed part its wValueLength is 0.
VersionNode versionRoot(const FixedFileInfo* fixed, std::vector<VersionNode> children);

// The node's bytes. Throws std::length_error when a node outgrows its 16-bit length.
std::vector<unsigned char> serializeVersionNode(const VersionNode& node);

// What the program's own block says about it.
struct ProgramVersion {
    uint16_t major = 0, minor = 0, patch = 0, tweak = 0;
    std::string company;          // CompanyName, LegalTrademarks, Comments
    std::string product;          // FileDescription, InternalName, ProductName
    std::string originalFilename; // OriginalFilename
    std::string programId;        // ProgramID
};

// The program's block: the fixed part of a 32-bit Windows application, the translation
// 0x0409/0x04E4 and the one table "040904E4" with its ten entries in order. The version
// resource script (version.rc.in) describes the same block; a test compares the two.
std::vector<unsigned char> programVersionBlock(const ProgramVersion& version);

} // namespace versioninfo
