#pragma once

namespace platform {

// Lowers the calling thread's priority below the rest of the program's, so that background
// work (the collectors' walks) gives way to the window: it still runs on an idle processor,
// but never holds up a frame on a busy one. Returns false where the system refused.
bool runBelowNormalPriority();

} // namespace platform
