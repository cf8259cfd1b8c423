/*
 * Writes, tests and reads files by UTF-8 path through the Win32 file calls, each function closing
 * the handle it opened before it returns. Writing reports a status with a message text, while the
 * existence test and the read answer only true or false. The write shares its file with nobody, so
 * reading the same path fails while it runs, and it cannot start while another handle is open.
 */
#include "platform/files.h"

#include "platform/win32/widestring.h"

#include <windows.h>

#include <algorithm>

namespace platform {

WriteOutcome writeWholeFile(const std::string& path, const void* data, std::size_t size)
{
    // Created or truncated, opened for reading and writing, shared with nobody while it is written.
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {WriteStatus::CannotCreate, win32::systemMessage(GetLastError())};

    WriteOutcome outcome;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    // A size of 0 skips the loop and leaves an empty file. Otherwise 1 GiB chunks keep the count
    // within a DWORD: 2.5 GiB goes out as 1, 1 and 0.5.
    while (done < size) {
        // WriteFile takes at most a DWORD per call; a short write goes on with the rest, and a
        // write that achieves nothing is a failure.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes + done, chunk, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            outcome = {WriteStatus::WriteFailed,
                       error == ERROR_SUCCESS ? std::string("Nothing was written")
                                              : win32::systemMessage(error)};
            break;
        }
        done += written;
    }
    // After a failed write the file stays, holding the bytes written so far; its old content went
    // when it was opened.
    CloseHandle(file);
    return outcome;
}

bool fileExists(const std::string& path)
{
    const std::wstring widePath = win32::widen(path);
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // A link: what counts is its target, which opening the link reaches.
    HANDLE target = CreateFileW(widePath.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A link whose target is gone fails here. FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened
    // too, so a link to one is turned down by its attributes below.
    if (target == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(target, &info) != 0;
    CloseHandle(target);
    return ok && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool readRegularFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // A disk file only: pipes and devices are refused.
    bool ok = GetFileType(file) == FILE_TYPE_DISK;
    LARGE_INTEGER size{};
    if (ok)
        ok = GetFileSizeEx(file, &size) != 0;
    if (ok) {
        // The extra byte leaves room for the read that returns 0 and ends the loop: a 10-byte file
        // fills 10 of 11, and the end is found without growing the buffer.
        bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
        std::size_t filled = 0;
        for (;;) {
            // Reached when the file grew after its size was taken. Without more room the next read
            // would ask for 0 bytes and look like the end.
            if (filled == bytes.size())
                bytes.resize(bytes.size() * 2);
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
            DWORD read = 0;
            if (!ReadFile(file, bytes.data() + filled, chunk, &read, nullptr)) {
                ok = false;
                break;
            }
            if (read == 0)
                break;
            filled += read;
        }
        bytes.resize(ok ? filled : 0);
    }
    CloseHandle(file);
    return ok;
}

} // namespace platform
