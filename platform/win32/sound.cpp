#include "platform/sound.h"

#include "platform/win32/widestring.h"

#include <windows.h>
#include <mmsystem.h>

namespace platform {

void playSoundAsync(const std::string& path)
{
    // SND_ASYNC returns at once and cuts off a sound still playing; SND_NODEFAULT keeps a missing
    // or unplayable file silent instead of playing the system's default sound.
    sndPlaySoundW(win32::widen(path).c_str(), SND_ASYNC | SND_NODEFAULT);
}

} // namespace platform
