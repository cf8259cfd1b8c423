#pragma once
#include <string>

namespace platform {

// Plays a WAV file in the background and returns at once. A sound still playing is cut off.
// A missing or unplayable file, or no sound device, is silence: nothing is reported.
// POSIX: the connection to the sound server is made on a thread of its own, so a server that is
// slow or hangs never holds up the caller; when no server answered, a later sound tries again,
// at most once every few seconds (see posix/soundplayer.h).
void playSoundAsync(const std::string& path);

} // namespace platform
