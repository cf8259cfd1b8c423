#pragma once
#include "main/collectors/tthread.h"
#include "platform/stringlist.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class DirectoryListing;
}

// Collects up to kPerDriveLimit folder paths from each logical drive, depth-first in the order
// the file system lists them, and hands the finished list over in one piece. Each path ends with
// exactly one path separator; a drive's root is never itself recorded.
class TDirectorySearcher : public TThread {
public:
    using HandOver = std::function<void(TStringList&&)>;
    using DriveSource = std::function<std::vector<std::string>()>;

    static constexpr std::int64_t kPerDriveLimit = 500;
    // Deeper folders are not entered. Every folder entered records itself first (its "." entry),
    // so the per-drive limit already stops a walk at depth 501; this bounds the stack for file
    // systems whose listings carry no "." entry.
    static constexpr int kMaxDepth = 600;

    // handOver receives the list at the end of a walk that finished; drives names the roots to
    // walk (the machine's logical drives unless a test gives its own).
    explicit TDirectorySearcher(HandOver handOver, DriveSource drives = defaultDrives());

    // Starts a collector on its own detached thread (see TThread).
    static void Start(HandOver handOver, DriveSource drives = defaultDrives());

    void Execute() override;
    void SearchDrives();
    void SearchFolder(const std::string& path);

    TStringList ThreadKlasorler;
    std::int64_t kacklasoroldu = 0;

private:
    static DriveSource defaultDrives();
    // Records and walks an open listing of the folder at path.
    void SearchListing(platform::DirectoryListing& listing, const std::string& path);

    HandOver handOver_;
    DriveSource drives_;
    int depth_ = 0;
};
