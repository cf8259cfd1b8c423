// libFuzzer target for the mount-table reader: any table must give the process's root first and
// then only absolute mount points, each ending with "/", and never the root again.
#include "platform/posix/mounttable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* table = ::fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!table && size > 0)
        return 0;
    const std::vector<std::string> drives = platform::posix::drivesFromMountTable(table);
    if (table)
        std::fclose(table);
    if (drives.empty() || drives.front() != "/") {
        std::fprintf(stderr, "fuzz_mounttable: the root is not the first drive\n");
        std::abort();
    }
    for (std::size_t i = 1; i < drives.size(); ++i) {
        const std::string& drive = drives[i];
        if (drive.size() < 2 || drive.front() != '/' || drive.back() != '/') {
            std::fprintf(stderr, "fuzz_mounttable: drive %zu is no absolute mount point\n", i);
            std::abort();
        }
    }
    return 0;
}
