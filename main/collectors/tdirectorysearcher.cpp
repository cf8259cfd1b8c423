/*
 * Walks every root the drive source names and gathers folder paths into one list, which is handed
 * over once, after the last root. SearchFolder opens a root, and SearchListing then calls itself
 * for each subfolder, all sharing the list, the per-drive count and the depth.
 */
#include "main/collectors/tdirectorysearcher.h"

#include "platform/directorylisting.h"
#include "platform/drives.h"

namespace {

// A path already ending in the separator is returned unchanged, so joined names never get a
// doubled one; an empty path becomes a lone separator.
std::string withTrailingSeparator(const std::string& path)
{
    if (!path.empty() && path.back() == platform::kPathSeparator)
        return path;
    return path + platform::kPathSeparator;
}

} // namespace

TDirectorySearcher::DriveSource TDirectorySearcher::defaultDrives()
{
    return platform::logicalDrives;
}

TDirectorySearcher::TDirectorySearcher(HandOver handOver, DriveSource drives)
    : handOver_(std::move(handOver)), drives_(std::move(drives))
{
}

void TDirectorySearcher::Start(HandOver handOver, DriveSource drives)
{
    TThread::Start(std::make_unique<TDirectorySearcher>(std::move(handOver), std::move(drives)));
}

void TDirectorySearcher::Execute()
{
    SearchDrives();
}

void TDirectorySearcher::SearchDrives()
{
    ThreadKlasorler.clear();
    for (const std::string& root : drives_()) {
        // Only the count restarts, not the list: two full drives give up to 1000 paths.
        kacklasoroldu = 0;
        SearchFolder(root);
    }
    if (handOver_)
        handOver_(std::move(ThreadKlasorler));
}

void TDirectorySearcher::SearchFolder(const std::string& path)
{
    if (kacklasoroldu >= kPerDriveLimit || depth_ >= kMaxDepth)
        return;
    platform::DirectoryListing listing(path);
    SearchListing(listing, path);
}

void TDirectorySearcher::SearchListing(platform::DirectoryListing& listing, const std::string& path)
{
    if (!listing.isOpen())
        return;
    ++depth_;
    // Lowers the depth on every way out, exceptions included, so the next root starts from 0
    // again.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};

    const std::string folder = withTrailingSeparator(path);
    platform::DirectoryEntry entry;
    while (listing.next(entry)) {
        // Once the limit is reached deep down, each enclosing level stops here at its next entry,
        // which unwinds the whole walk.
        if (kacklasoroldu >= kPerDriveLimit)
            break;
        if (!entry.isDirectory || entry.name == "..")
            continue;
        // A folder is recorded through its own listing, so one that cannot be opened leaves no
        // path.
        if (entry.name == ".") {
            ThreadKlasorler.append(folder);
            ++kacklasoroldu;
        } else if (depth_ < kMaxDepth) {
            // One listing open per level: this one stays open while the walk goes down into the
            // subfolder, which is opened from it.
            const std::string subfolder = folder + entry.name;
            platform::DirectoryListing inner(listing, entry, subfolder);
            SearchListing(inner, subfolder);
        }
    }
}
