#pragma once

#include <thread>

namespace platform {

// Lowers the calling thread's priority below the rest of the program's, so that background
// work (the collectors' walks) gives way to the window: it still runs on an idle processor,
// but never holds up a frame on a busy one. Returns false where the system refused.
bool runBelowNormalPriority();

// Keeps a thread just started off the processor the calling thread runs on, for the rest of
// its life. Linux starts a new thread on its creator's processor and, while both stay busy,
// can leave the two sharing it for several 4 ms turns with every other processor idle: a
// helper started to work alongside the window's thread then takes whole turns from it. Meant
// for short-lived helpers of the start-up. False where there is no other processor to use, or
// where the system places new threads well itself (Windows).
bool keepOffCallersProcessor(std::thread::native_handle_type thread);

} // namespace platform
