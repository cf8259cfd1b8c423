#include "platform/threadpriority.h"

#include <windows.h>

namespace platform {

bool runBelowNormalPriority()
{
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL) != 0;
}

bool keepOffCallersProcessor(std::thread::native_handle_type)
{
    // Windows gives each new thread an ideal processor of its own in turn.
    return false;
}

} // namespace platform
