#pragma once
#include <string>

namespace platform {

// Plays a WAV file in the background and returns at once. A sound still playing is cut off.
// A missing or unplayable file, or no sound device, is silence: nothing is reported.
void playSoundAsync(const std::string& path);

} // namespace platform
