#include "platform/directorylisting.h"

#include "platform/win32/widestring.h"

#include <windows.h>

namespace platform {

struct DirectoryListing::State {
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool firstPending = false;
};

DirectoryListing::DirectoryListing(const std::string& folder) : state_(std::make_unique<State>())
{
    // The folder followed by "\*", whatever it ends with: for a drive's root that makes two
    // backslashes in a row, which the file search takes as one.
    const std::wstring pattern = win32::widen(folder) + L"\\*";
    state_->search = FindFirstFileW(pattern.c_str(), &state_->data);
    state_->firstPending = state_->search != INVALID_HANDLE_VALUE;
}

DirectoryListing::DirectoryListing(const DirectoryListing&, const DirectoryEntry&, const std::string& folder)
    : DirectoryListing(folder)
{
}

DirectoryListing::~DirectoryListing()
{
    if (state_->search != INVALID_HANDLE_VALUE)
        FindClose(state_->search);
}

bool DirectoryListing::isOpen() const
{
    return state_->search != INVALID_HANDLE_VALUE;
}

bool DirectoryListing::next(DirectoryEntry& entry)
{
    if (state_->search == INVALID_HANDLE_VALUE)
        return false;
    if (state_->firstPending)
        state_->firstPending = false;
    else if (!FindNextFileW(state_->search, &state_->data))
        return false;
    entry.name = win32::narrow(state_->data.cFileName, wcslen(state_->data.cFileName));
    entry.isDirectory = (state_->data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

} // namespace platform
