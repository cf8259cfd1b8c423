/*
 * Looks up values in a version block by decoding one node at a time, without building a tree.
 * readNode turns a header into offsets and checks them against a limit: the buffer's size for the
 * root, the parent's end for a child. findVersionValue descends through the path, scanning
 * siblings for each part, while versionBlockLength reads the root alone. Nothing is copied, so a
 * found value is valid only as long as the caller's block.
 */
#include "versioninfo/versionwalker.h"

#include "versioninfo/utf16.h"

#include <string>

namespace versioninfo {

namespace {

constexpr std::size_t headerSize = 6;

std::size_t alignUp4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

uint16_t wordAt(const unsigned char* p, std::size_t offset)
{
    return static_cast<uint16_t>(p[offset] | (p[offset + 1] << 8));
}

struct Node {
    std::size_t begin = 0;    // offset of the header
    std::size_t end = 0;      // begin + wLength
    std::size_t keyBegin = 0; // first key character
    std::size_t keyUnits = 0; // key length without its NUL
    VersionValue value;
    std::size_t childrenBegin = 0;
};

// Reads the node at offset, which must lie wholly before limit. Offsets are relative to the
// block's start, so 32-bit alignment is too.
bool readNode(const unsigned char* block, std::size_t offset, std::size_t limit, Node& node)
{
    // The first test must come first: limit - offset is unsigned and would wrap to a huge number
    // if offset were larger.
    if (offset > limit || limit - offset < headerSize)
        return false;
    const uint16_t length = wordAt(block, offset);
    const uint16_t valueLength = wordAt(block, offset + 2);
    const uint16_t type = wordAt(block, offset + 4);
    if (length < headerSize || length > limit - offset || type > 1)
        return false;
    node.begin = offset;
    node.end = offset + length;
    node.keyBegin = offset + headerSize;

    std::size_t cursor = node.keyBegin;
    for (;;) {
        // The cursor advances only after two bytes were seen to remain, so it cannot pass node.end
        // and this difference cannot wrap.
        if (node.end - cursor < 2)
            return false; // the key runs past the node
        if (wordAt(block, cursor) == 0)
            break;
        cursor += 2;
    }
    node.keyUnits = (cursor - node.keyBegin) / 2;

    const std::size_t valueBegin = alignUp4(cursor + 2);
    // A text's length counts characters: 5 means 10 bytes for type 1, but 5 bytes for type 0.
    const std::size_t valueBytes = type == 1 ? std::size_t{valueLength} * 2 : valueLength;
    if (valueBytes != 0 && (valueBegin > node.end || valueBytes > node.end - valueBegin))
        return false;
    // An empty value gets the node's end as its address, because the aligned valueBegin may lie
    // beyond the node.
    node.value.data = valueBytes != 0 ? block + valueBegin : block + node.end;
    node.value.byteSize = valueBytes;
    node.value.valueLength = valueLength;
    node.value.type = type;
    // For a root with the 15-character key, the NUL ends at 38, a 52-byte value starts at 40 and
    // the children at 92. Padding can carry this offset past node.end, which the caller's loop
    // takes as no children.
    node.childrenBegin = valueBytes != 0 ? alignUp4(valueBegin + valueBytes) : valueBegin;
    return true;
}

// Only A to Z are folded; other characters must match exactly.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool keyEquals(const unsigned char* block, const Node& node, const std::u16string& name)
{
    if (node.keyUnits != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto unit = static_cast<char16_t>(wordAt(block, node.keyBegin + 2 * i));
        if (foldAscii(unit) != foldAscii(name[i]))
            return false;
    }
    return true;
}

} // namespace

// Children are not looked at, so a nonzero result does not vouch for the nodes below the root.
std::size_t versionBlockLength(const unsigned char* block, std::size_t size)
{
    Node root;
    if (block == nullptr || !readNode(block, 0, size, root))
        return 0;
    if (!keyEquals(block, root, u"VS_VERSION_INFO"))
        return 0;
    return root.end;
}

WalkStatus findVersionValue(const unsigned char* block, std::size_t size, std::string_view path,
                            VersionValue& value)
{
    Node node;
    if (block == nullptr || !readNode(block, 0, size, node))
        return WalkStatus::Malformed;

    std::size_t position = 0;
    while (position < path.size()) {
        const std::size_t slash = path.find('\\', position);
        const std::size_t partEnd = slash == std::string_view::npos ? path.size() : slash;
        if (partEnd == position) {
            ++position; // empty parts, as in "\VarFileInfo\Translation\", are skipped
            continue;
        }
        const std::u16string name = utf8ToUtf16(path.substr(position, partEnd - position));
        position = partEnd;

        bool found = false;
        std::size_t offset = node.childrenBegin;
        while (offset < node.end) {
            Node child;
            // A broken sibling ahead of the wanted one ends the look-up as Malformed, since its
            // length is needed to reach the next. Nodes after the match are not read.
            if (!readNode(block, offset, node.end, child))
                return WalkStatus::Malformed;
            if (keyEquals(block, child, name)) {
                node = child;
                found = true;
                break;
            }
            offset = alignUp4(child.end); // wLength >= 6, so the walk always moves on
        }
        if (!found)
            return WalkStatus::NotFound;
    }
    // Set only on success; a path without any names leaves node at the root.
    value = node.value;
    return WalkStatus::Found;
}

} // namespace versioninfo
