#include "platform/sound.h"

#include <canberra.h>

#include <mutex>

namespace platform {

namespace {

// One context for the whole run; every sound carries the same id, so a new one can cancel the last.
constexpr uint32_t kSoundId = 1;

struct Context {
    ca_context* context = nullptr;
    bool failed = false;
};

Context& sharedContext()
{
    static Context c;
    return c;
}

std::mutex& contextMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

void playSoundAsync(const std::string& path)
{
    std::lock_guard lock(contextMutex());
    Context& c = sharedContext();
    if (c.failed)
        return;
    if (!c.context) {
        if (ca_context_create(&c.context) != CA_SUCCESS) {
            c.context = nullptr;
            c.failed = true;
            return;
        }
        ca_context_change_props(c.context, CA_PROP_APPLICATION_NAME, "Tidyglow", nullptr);
        // Without a sound server this answers at once; remember it so no later sound waits again.
        if (ca_context_open(c.context) != CA_SUCCESS) {
            ca_context_destroy(c.context);
            c.context = nullptr;
            c.failed = true;
            return;
        }
    }
    ca_context_cancel(c.context, kSoundId);
    ca_proplist* props = nullptr;
    if (ca_proplist_create(&props) != CA_SUCCESS)
        return;
    ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
    ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
    ca_context_play_full(c.context, kSoundId, props, nullptr, nullptr);
    ca_proplist_destroy(props);
}

} // namespace platform
