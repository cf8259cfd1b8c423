#include "platform/tempfolder.h"

#include "platform/win32/widestring.h"

#include <windows.h>

namespace platform {

namespace {

// Calls a Windows function of the (buffer, size) -> length kind, growing the buffer until the
// whole text fits. Returns the empty text when the call fails.
template <typename Call>
std::wstring fetchText(Call call)
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD n = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        // Too small: n is the size needed, including the terminating NUL.
        buffer.assign(n + 1, L'\0');
    }
}

} // namespace

TempFolder userTempFolder()
{
    const std::wstring reported = fetchText([](wchar_t* b, DWORD size) { return GetTempPathW(size, b); });
    if (reported.empty())
        return {};
    // The system may report the folder by its short (8.3) name; the program uses the long form.
    // A folder that does not exist cannot be expanded: then there is no temporary folder.
    std::wstring longPath = fetchText(
        [&](wchar_t* b, DWORD size) { return GetLongPathNameW(reported.c_str(), b, size); });
    if (longPath.empty())
        return {};
    if (longPath.back() != L'\\' && longPath.back() != L'/')
        longPath += L'\\';
    return {win32::narrow(longPath), {}};
}

// On Windows the folder is named by its path alone, and each file is written when it is staged,
// as before: created or truncated and opened with no sharing, which keeps every other reader out
// while it is written. Publishing only answers how that went.
struct OpenedTempFolder::Handle {};

struct StagedFile::State {
    WriteOutcome written;
};

OpenedTempFolder::OpenedTempFolder() = default;
OpenedTempFolder::~OpenedTempFolder() = default;
OpenedTempFolder::OpenedTempFolder(OpenedTempFolder&&) noexcept = default;
OpenedTempFolder& OpenedTempFolder::operator=(OpenedTempFolder&&) noexcept = default;

OpenedTempFolder OpenedTempFolder::open()
{
    OpenedTempFolder folder;
    folder.m_folder = userTempFolder();
    return folder;
}

StagedFile OpenedTempFolder::stage(const std::string& name, const void* data, std::size_t size) const
{
    StagedFile file;
    file.m_state = std::make_unique<StagedFile::State>(StagedFile::State{writeWholeFile(m_folder.path + name, data, size)});
    return file;
}

StagedFile::StagedFile() = default;
StagedFile::~StagedFile() = default;
StagedFile::StagedFile(StagedFile&&) noexcept = default;
StagedFile& StagedFile::operator=(StagedFile&&) noexcept = default;

bool StagedFile::stagingFailed() const
{
    return m_state && m_state->written.status != WriteStatus::Ok;
}

WriteOutcome StagedFile::publish()
{
    if (!m_state)
        return {WriteStatus::CannotCreate, "Nothing staged"};
    return m_state->written;
}

} // namespace platform
