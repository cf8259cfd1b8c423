#include "platform/threadpriority.h"

#include <pthread.h>
#include <sched.h>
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

bool keepOffCallersProcessor(std::thread::native_handle_type thread)
{
#if defined(__linux__)
    const int here = ::sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE)
        return false;
    // A machine of more processors than the set holds fails here, and the thread stays free.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::pthread_getaffinity_np(thread, sizeof allowed, &allowed) != 0)
        return false;
    if (!CPU_ISSET(here, &allowed))
        return true;
    if (CPU_COUNT(&allowed) < 2)
        return false;
    CPU_CLR(here, &allowed);
    return ::pthread_setaffinity_np(thread, sizeof allowed, &allowed) == 0;
#else
    (void)thread;
    return false;
#endif
}

} // namespace platform
