#include "platform/threadpriority.h"

#include <windows.h>

namespace platform {

bool runBelowNormalPriority()
{
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL) != 0;
}

} // namespace platform
