#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/files.h"

namespace platform {

// The folder the program writes its media files into.
struct TempFolder {
    std::string path;    // ends with the path separator; empty when the system names no folder
    std::string problem; // non-empty when the folder is not safe to write into: the reason, for the error text
};

// Windows: the user's temporary folder (GetTempPathW, expanded to its long form).
// POSIX: a private per-user folder (mode 0700, owned by the user, not a link) under
// $XDG_RUNTIME_DIR, or else under the system temporary folder; created when missing.
TempFolder userTempFolder();

class StagedFile;

// The user's temporary folder held open while files are written into it. POSIX: opened once
// (never through a link at its own name) and checked on what was opened, and every file is made
// through that handle, so swapping the folder for a link or another folder after the check
// cannot steer a write elsewhere. Windows: the path alone.
class OpenedTempFolder {
public:
    OpenedTempFolder();
    ~OpenedTempFolder();
    OpenedTempFolder(OpenedTempFolder&&) noexcept;
    OpenedTempFolder& operator=(OpenedTempFolder&&) noexcept;

    // Finds the folder as userTempFolder() does, creating it where missing, and opens it.
    static OpenedTempFolder open();

    const std::string& path() const { return m_folder.path; }
    // Why nothing can be written here, or an empty text.
    const std::string& problem() const { return m_folder.problem; }

    // Makes the file `name` in the folder, first where no reader sees it: POSIX writes the bytes
    // now into an unnamed file of the folder (nothing is left of it if the process ends before
    // publish), or, where the file system has no unnamed files, remembers them for publish, so
    // they must stay valid until then. Windows writes the file now, under its name.
    [[nodiscard]] StagedFile stage(const std::string& name, const void* data, std::size_t size) const;

    struct Handle; // the opened folder, shared with the files staged in it

private:
    TempFolder m_folder;
    std::shared_ptr<const Handle> m_handle;
};

// A file written in full before it takes its name: a reader of the name (this process, another
// copy of the program, the next start) sees the file that was there whole, or this one whole.
class StagedFile {
public:
    StagedFile();
    ~StagedFile(); // a file never published leaves nothing behind
    StagedFile(StagedFile&&) noexcept;
    StagedFile& operator=(StagedFile&&) noexcept;

    // Gives the file its name, replacing a file (or a link) of that name, in one step (POSIX:
    // renamed into place; Windows: nothing more, the file was written when it was staged,
    // created or truncated and shared with nobody while it was written). Answers how staging
    // and this went: CannotCreate when the file could not be made or named, WriteFailed when
    // its bytes could not all be written.
    WriteOutcome publish();

    // Whether staging has already failed: on Windows the file was written at staging, so no
    // later file should be written after one that failed.
    bool stagingFailed() const;

private:
    friend class OpenedTempFolder;
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
