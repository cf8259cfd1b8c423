#include "platform/threadpriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

bool runBelowNormalPriority()
{
    // On Linux each thread has a nice value of its own, addressed by its thread id.
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    const int current = ::getpriority(PRIO_PROCESS, self);
    return ::setpriority(PRIO_PROCESS, self, current + 10 < 19 ? current + 10 : 19) == 0;
}

} // namespace platform
