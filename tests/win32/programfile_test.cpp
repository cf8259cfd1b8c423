// The Windows program's own file, as the system reads it: its kind (a GUI program for the
// processor it was built for), its version block field by field, its manifest through the
// activation context the system makes from it, and its icon group "MAINICON".
// Built beside the program; the program's file name comes from the build.
#include "win32/icongroup.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Finds the program next to this test's own executable, so the result does not depend on the
// current directory.
std::wstring programPath()
{
    std::wstring self(MAX_PATH, L'\0');
    // The call returns the number of characters written, and resizing to it drops the unused rest
    // of the buffer. Without that the name would carry trailing NULs.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    // Keeps everything up to and including the last backslash. If there is none, npos + 1 wraps to
    // 0 and the bare file name remains. The empty wide literal in front turns the narrow one from
    // the build into a wide string.
    return self.substr(0, self.find_last_of(L'\\') + 1) + L"" TIDYGLOW_PROGRAM_FILE_NAME;
}

// Returns an empty vector when the file cannot be opened or read, which the caller notices by
// checking the size.
std::vector<unsigned char> readFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::vector<unsigned char> bytes(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        read = 0;
    CloseHandle(file);
    // Cut to what was really read, so a short read leaves no zero bytes that look like file
    // contents.
    bytes.resize(read);
    return bytes;
}

// Copies a value out of the file at any offset, aligned or not. Past the end it returns zeros, so
// a header field missing from a short file fails its comparison and no memory outside the vector
// is read. T must be a type that can be copied byte by byte.
template<typename T>
T at(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The program loaded as data only: its resources, without running any of its code.
class ProgramFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryExW(m_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        // Fatal, so the test body does not run without a module. TearDown still runs after a
        // failed SetUp, which is why it checks for null.
        ASSERT_NE(m_module, nullptr) << "cannot load the program's resources, error " << GetLastError();
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    // Finds a resource in exactly the given language and returns its address and size, or null and
    // 0. The address points into the loaded module: it needs no freeing and is valid until
    // TearDown unloads the module.
    std::pair<const unsigned char*, DWORD> resource(LPCWSTR type, LPCWSTR name, WORD language) const
    {
        HRSRC found = FindResourceExW(m_module, type, name, language);
        if (!found)
            return {nullptr, 0};
        return {static_cast<const unsigned char*>(LockResource(LoadResource(m_module, found))),
                SizeofResource(m_module, found)};
    }

    // Set when the fixture is constructed, before SetUp loads the file. The tests also pass it to
    // calls that open the program by path instead of using the loaded module.
    const std::wstring m_path = programPath();
    HMODULE m_module = nullptr;
};

// One node of a version block: wLength, wValueLength, wType, a NUL-terminated UTF-16 key, the
// value and the children, each part on a 32-bit boundary.
struct VersionNode {
    std::wstring key;
    std::wstring text; // the value of a text node, up to its NUL
    // Kept in the order of the block, so a test can compare positions as well as names.
    std::vector<VersionNode> children;
};

// Reads one node and, by recursion, all below it. Offsets count from the start of the block,
// because that is where the 32-bit boundaries are counted from. `end` receives the offset just
// behind the node, before any padding. On false the node may be partly filled and must not be
// used.
bool readNode(const unsigned char* block, std::size_t size, std::size_t offset, VersionNode& node,
              std::size_t& end)
{
    auto word = [&](std::size_t o) {
        WORD w;
        std::memcpy(&w, block + o, 2);
        return w;
    };
    // The three words of the header are read without further checks, so all 6 bytes must be inside
    // the block.
    if (offset + 6 > size)
        return false;
    const WORD length = word(offset), valueLength = word(offset + 2), type = word(offset + 4);
    end = offset + length;
    // Besides keeping reads inside the block, the minimum of 6 makes every child move the loop
    // below forward; a length of 0 would repeat the same offset forever.
    if (length < 6 || end > size)
        return false;
    std::size_t o = offset + 6;
    for (; o + 2 <= end && word(o) != 0; o += 2)
        node.key.push_back(static_cast<wchar_t>(word(o)));
    // Steps over the NUL and rounds up to the next multiple of 4. For the root, the 15 characters
    // of "VS_VERSION_INFO" end at 36, the NUL at 38, and the value starts at 40.
    o = (o + 2 + 3) & ~std::size_t{3};
    // Text values give their length in characters, all others in bytes. A text length of 3 thus
    // moves on by 6 bytes, a binary length of 4 by 4.
    if (type == 1) {
        for (std::size_t i = 0; i < valueLength && o + 2 * i + 2 <= end && word(o + 2 * i) != 0; ++i)
            node.text.push_back(static_cast<wchar_t>(word(o + 2 * i)));
        // Moves by the stated length even if the text stopped at an earlier NUL, since the
        // children start behind the whole value.
        o += 2u * valueLength;
    } else {
        o += valueLength;
    }
    // Aligns before the first child and again after each one, as childEnd does not include
    // padding. Fewer than 6 bytes left cannot hold a header and are taken as the end.
    for (o = (o + 3) & ~std::size_t{3}; o + 6 <= end; o = (o + 3) & ~std::size_t{3}) {
        VersionNode child;
        std::size_t childEnd = 0;
        if (!readNode(block, size, o, child, childEnd))
            return false;
        node.children.push_back(std::move(child));
        o = childEnd;
    }
    return true;
}

// Comparing this list as a whole checks names, number and order in one step.
std::vector<std::wstring> keys(const VersionNode& node)
{
    std::vector<std::wstring> out;
    for (const VersionNode& child : node.children)
        out.push_back(child.key);
    return out;
}

} // namespace

TEST_F(ProgramFile, IsAGuiProgramForTheProcessorItWasBuiltFor)
{
    const std::vector<unsigned char> file = readFile(m_path);
    ASSERT_GT(file.size(), 0x200u);
    ASSERT_EQ(at<WORD>(file, 0), IMAGE_DOS_SIGNATURE);
    // The word at 0x3C of the DOS header gives the offset of the PE signature, which is not at a
    // fixed place.
    const std::size_t pe = at<LONG>(file, 0x3C);
    ASSERT_EQ(at<DWORD>(file, pe), IMAGE_NT_SIGNATURE);
    const auto header = at<IMAGE_FILE_HEADER>(file, pe + 4);
    // The optional header follows the 4-byte signature and the 20-byte file header, so it starts
    // at pe + 24.
    const std::size_t optional = pe + 4 + sizeof(IMAGE_FILE_HEADER);
    const WORD magic = at<WORD>(file, optional);
    // The subsystem sits at the same place in both kinds of optional header.
    const WORD subsystem = at<WORD>(file, optional + offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem));
    // The test is built for the same processor as the program, so its own pointer size tells which
    // format to expect.
    if (sizeof(void*) == 4) {
        EXPECT_EQ(magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC) << "not PE32";
        EXPECT_EQ(header.Machine, IMAGE_FILE_MACHINE_I386);
    } else {
        EXPECT_EQ(magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC) << "not PE32+";
        EXPECT_EQ(header.Machine, IMAGE_FILE_MACHINE_AMD64);
    }
    EXPECT_EQ(subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_TRUE(header.Characteristics & IMAGE_FILE_EXECUTABLE_IMAGE);
    EXPECT_FALSE(header.Characteristics & IMAGE_FILE_DLL);
}

TEST_F(ProgramFile, VersionBlockHoldsExactlyTheProgramsEntries)
{
    // Resource 1, English (United States).
    EXPECT_NE(resource(MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), 1033).first, nullptr)
        << "no version resource 1 in language 1033";

    const DWORD size = GetFileVersionInfoSizeW(m_path.c_str(), nullptr);
    // Without a size there is nothing to read, so the test stops here and shows the system's
    // error.
    ASSERT_NE(size, 0u) << "error " << GetLastError();
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(m_path.c_str(), 0, size, block.data()));

    // VerQueryValueW hands back pointers into `block`, not copies. They stay valid as long as the
    // vector lives and is not resized, and they must not be freed.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 0x4u);
    EXPECT_EQ(fixed->dwFileType, 0x1u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    ASSERT_EQ(length, 4u) << "one language and code page pair";
    // Language first, then code page. Written as four hex digits each they give 040904E4, the name
    // the string table must have for a reader to find it.
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);

    // The string table read node by node: one table, its entries in this order, no others.
    VersionNode root;
    std::size_t end = 0;
    ASSERT_TRUE(readNode(block.data(), block.size(), 0, root, end));
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    // Points into root.children, so `root` must stay alive and unchanged while the table is in
    // use.
    const VersionNode* strings = nullptr;
    for (const VersionNode& child : root.children)
        if (child.key == L"StringFileInfo")
            strings = &child;
    ASSERT_NE(strings, nullptr);
    // Fatal, because the next line takes the first child and relies on there being one.
    ASSERT_EQ(keys(*strings), std::vector<std::wstring>{L"040904E4"});
    const VersionNode& table = strings->children.front();

    const std::wstring file = L"" TIDYGLOW_PROGRAM_FILE_NAME;
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"CompanyName", L"ZANDRIX"},
        {L"FileDescription", L"Tidyglow"},
        {L"FileVersion", L"1.2.0.0"},
        {L"InternalName", L"Tidyglow"},
        {L"LegalTrademarks", L"ZANDRIX"},
        {L"OriginalFilename", file},
        {L"ProgramID", L""}, // any reverse-domain name: checked below
        {L"ProductName", L"Tidyglow"},
        {L"ProductVersion", L"1.2.0.0"},
        {L"Comments", L"ZANDRIX"},
    };
    // Equal counts are required before the loop indexes both lists by position. An extra entry in
    // the block would otherwise go unnoticed.
    ASSERT_EQ(table.children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const VersionNode& entry = table.children[i];
        EXPECT_EQ(entry.key, expected[i].first) << "entry " << i;
        if (entry.key == L"ProgramID") {
            const std::wstring& id = entry.text;
            // Two dots make at least three parts, as in "com.example.app". The checks below allow
            // lower-case letters, digits, dots and hyphens, and no empty part at either end or
            // between two dots.
            EXPECT_GE(std::count(id.begin(), id.end(), L'.'), 2) << "not a reverse-domain name";
            EXPECT_EQ(id.find_first_not_of(L"abcdefghijklmnopqrstuvwxyz0123456789.-"), std::wstring::npos);
            EXPECT_TRUE(id.front() != L'.' && id.back() != L'.' && id.find(L"..") == std::wstring::npos);
        } else {
            EXPECT_EQ(entry.text, expected[i].second) << "entry " << i;
        }
    }

    // The version API finds neither build entry, in either case of the table's name.
    for (const wchar_t* name : {L"\\StringFileInfo\\040904e4\\PrivateBuild", L"\\StringFileInfo\\040904E4\\SpecialBuild"}) {
        void* value = nullptr;
        // The walk above already shows that the table has no such entries. Here the system's own
        // lookup is asked, which is what a reader of the file would use.
        EXPECT_FALSE(VerQueryValueW(block.data(), name, &value, &length)) << "found " << std::wstring(name).c_str();
    }
}

// What the system makes of the manifest: the activation context of the program's resource 1.
TEST_F(ProgramFile, ManifestAsTheSystemReadsIt)
{
    // Type 24 is RT_MANIFEST. Checked first, so a missing manifest is reported as such and not as
    // a failure to create the context.
    ASSERT_NE(FindResourceW(m_module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr) << "no manifest resource 1";
    ACTCTXW description{};
    description.cbSize = sizeof description;
    // lpResourceName counts only when this flag is set.
    description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = m_path.c_str();
    description.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&description);
    // Failure is reported as INVALID_HANDLE_VALUE and not as null, so a null check would miss it.
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "error " << GetLastError();

    // Runs as the user who starts it, never asking for elevation.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
    // The handle is passed explicitly, so the context need not be active for this query or for the
    // settings below.
    ASSERT_TRUE(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &runLevel,
                             sizeof runLevel, nullptr));
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_FALSE(runLevel.UiAccess);

    // Per-monitor DPI awareness, in both the newer and the older setting.
    struct Setting {
        const wchar_t* space;
        const wchar_t* name;
        const wchar_t* value;
    };
    for (const Setting& setting : {Setting{L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness", L"PerMonitorV2"},
                                   Setting{L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"}}) {
        // Zeroed for each setting, so a failed query compares as an empty text and not as the
        // value of the setting before.
        wchar_t text[64] = {};
        SIZE_T written = 0;
        EXPECT_TRUE(QueryActCtxSettingsW(0, context, setting.space, setting.name, text, ARRAYSIZE(text), &written))
            << std::string(setting.name, setting.name + std::wcslen(setting.name));
        EXPECT_EQ(std::wstring(text), setting.value);
    }

    // Common controls 6: comctl32.dll is redirected to that assembly while the context is active.
    ULONG_PTR cookie = 0;
    // The DLL lookup below searches the contexts active on this thread and takes no handle, so
    // this one has to be activated first.
    ASSERT_TRUE(ActivateActCtx(context, &cookie));
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof data;
    const bool redirected = FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                                     ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &data);
    // The result is already stored in `redirected`, and the context is deactivated before anything
    // is asserted. A failing check then cannot leave it active for the tests that follow.
    DeactivateActCtx(0, cookie);
    EXPECT_TRUE(redirected);
    if (redirected) {
        // The lookup says which assembly of the context supplies the DLL, and the detailed query
        // needs that index.
        DWORD index = data.ulAssemblyRosterIndex;
        SIZE_T needed = 0;
        // A first call without a buffer is expected to fail; it is made for the size it stores in
        // `needed`.
        QueryActCtxW(0, data.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &needed);
        std::vector<char> buffer(needed);
        ASSERT_TRUE(QueryActCtxW(0, data.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                                 buffer.data(), buffer.size(), &needed));
        // The strings in this structure are pointers into the same buffer, so it has to outlive
        // `info`.
        const auto* info = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
        // The length is given in bytes, while the string constructor wants characters.
        const std::wstring identity(info->lpAssemblyEncodedAssemblyIdentity,
                                    info->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
        EXPECT_NE(identity.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos);
        // The system binds the newest 6.0 assembly it has (Wine: 6.0.2600.2982).
        EXPECT_NE(identity.find(L"version=\"6.0."), std::wstring::npos) << std::string(identity.begin(), identity.end());
        // FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX made the lookup add a reference to this handle.
        // It is released separately from the one CreateActCtxW returned.
        ReleaseActCtx(data.hActCtx);
    }
    ReleaseActCtx(context);
}

// The systems the manifest names, as the compatibility section of its activation context lists
// them: Vista, 7, 8, 8.1 and 10 (which stands for 11 too), and nothing else.
TEST_F(ProgramFile, ManifestNamesEverySupportedSystem)
{
    ACTCTXW description{};
    description.cbSize = sizeof description;
    description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = m_path.c_str();
    description.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&description);
    ASSERT_NE(context, INVALID_HANDLE_VALUE);
    SIZE_T needed = 0;
    DWORD index = 1; // the program's own assembly
    QueryActCtxW(0, context, &index, CompatibilityInformationInActivationContext, nullptr, 0, &needed);
    std::vector<char> buffer(needed);
    // The first query only fetches the size. If that is 0 there is nothing to read, and the second
    // query is skipped and counted as a failure.
    const bool read = needed && QueryActCtxW(0, context, &index, CompatibilityInformationInActivationContext,
                                             buffer.data(), buffer.size(), &needed);
    // The data is in the buffer by now, so the context can go before the fatal checks, which would
    // otherwise leave the function without releasing it.
    ReleaseActCtx(context);
    ASSERT_TRUE(read) << "error " << GetLastError();

    // A count, then the entries: a GUID and a type (1: a supported system), and in newer systems
    // (Windows 10 1903, Wine) a 64-bit highest version tested too, which aligns them to 8 bytes.
    DWORD count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    ASSERT_GT(count, 0u);
    // A long entry is a 16-byte GUID, a 4-byte type, 4 bytes of padding and an 8-byte version, 32
    // in all, behind a count padded to 8. A short one is 20 bytes behind a count of 4. Five
    // systems make 168 or 104 bytes, so the total size tells the layouts apart.
    const std::size_t withVersion = 8 + count * std::size_t{32};
    const std::size_t first = buffer.size() == withVersion ? 8 : 4;
    const std::size_t stride = buffer.size() == withVersion ? 32 : 20;
    // Fatal, because the loop would read at wrong offsets, or past the buffer, if neither layout
    // fitted.
    ASSERT_EQ(buffer.size(), first + count * stride) << "an unknown layout";
    std::vector<std::wstring> systems;
    for (DWORD i = 0; i < count; ++i) {
        GUID id;
        DWORD type = 0;
        std::memcpy(&id, buffer.data() + first + i * stride, sizeof id);
        std::memcpy(&type, buffer.data() + first + i * stride + sizeof id, sizeof type);
        EXPECT_EQ(type, 1u) << "entry " << i << " is no supported system";
        // A GUID in braces is 38 characters plus the NUL, so 40 are enough.
        wchar_t text[40] = {};
        StringFromGUID2(id, text, ARRAYSIZE(text));
        systems.emplace_back(text);
    }
    const std::vector<std::wstring> expected = {
        L"{E2011457-1546-43C5-A5FE-008DEEE3D3F0}", // Vista
        L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}", // 7
        L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}", // 8
        L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}", // 8.1
        L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}", // 10 and 11
    };
    // Compares order as well as content, so the entries must appear in the manifest from the
    // oldest system to the newest.
    EXPECT_EQ(systems, expected);
}

TEST_F(ProgramFile, IconGroupMainiconHoldsThirteenImagesFrom16To256)
{
    HRSRC found = FindResourceW(m_module, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr) << "no icon group MAINICON";
    const auto* group = static_cast<const unsigned char*>(LockResource(LoadResource(m_module, found)));
    const DWORD size = SizeofResource(m_module, found);
    // The 6 bytes of the header must be there before type and count are read at offsets 2 and 4.
    ASSERT_GE(size, 6u);
    WORD type = 0, count = 0;
    std::memcpy(&type, group + 2, 2);
    std::memcpy(&count, group + 4, 2);
    EXPECT_EQ(type, 1) << "not an icon group";
    ASSERT_EQ(count, 13);
    // Fatal, since the loop reads all entries. Packed to two bytes an entry takes 14 bytes, so 13
    // images need 6 + 13 * 14 = 188; with normal alignment the structure would be 16 bytes and
    // every entry after the first would be misread.
    ASSERT_GE(size, sizeof(GroupIconHeader) + count * sizeof(GroupIconEntry));
    // Both start outside the range of possible sizes, so the first image sets them.
    int smallest = 1000, largest = 0;
    for (WORD i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group + sizeof(GroupIconHeader) + i * sizeof(GroupIconEntry), sizeof entry);
        // A byte cannot hold 256, so that size is stored as 0. Without the conversion the largest
        // image would count as the smallest.
        const int width = entry.width == 0 ? 256 : entry.width;
        const int height = entry.height == 0 ? 256 : entry.height;
        EXPECT_EQ(width, height) << "image " << i;
        smallest = std::min(smallest, width);
        largest = std::max(largest, width);
        // Each image the group names is there, with the size the group gives.
        HRSRC image = FindResourceW(m_module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3)); // RT_ICON
        // The group holds only ids, and the pictures are separate resources. A group can therefore
        // look complete while an image is missing, which is why each one is looked up.
        ASSERT_NE(image, nullptr) << "image " << i << " (id " << entry.id << ") missing";
        EXPECT_EQ(SizeofResource(m_module, image), entry.bytesInResource) << "image " << i;
    }
    EXPECT_EQ(smallest, 16);
    EXPECT_EQ(largest, 256);
}
