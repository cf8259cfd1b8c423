#include "platform/sound.h"

#include "platform/posix/soundplayer.h"

#include <canberra.h>

namespace platform {

namespace posix {

namespace {

// Every sound carries the same id, so a new one can cancel the last.
constexpr uint32_t kSoundId = 1;

class CanberraOutput final : public SoundOutput {
public:
    ~CanberraOutput() override { close(); }

    bool open() override
    {
        close();
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Tidyglow", nullptr);
        // Without a sound server this answers at once; a server that hangs holds it up.
        if (ca_context_open(context_) != CA_SUCCESS) {
            close();
            return false;
        }
        return true;
    }

    void close() override
    {
        if (context_)
            ca_context_destroy(context_);
        context_ = nullptr;
    }

    Outcome play(const std::string& path) override
    {
        if (!context_)
            return Outcome::ConnectionLost;
        ca_context_cancel(context_, kSoundId);
        ca_proplist* props = nullptr;
        if (ca_proplist_create(&props) != CA_SUCCESS)
            return Outcome::Unplayable;
        ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
        ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
        const int result = ca_context_play_full(context_, kSoundId, props, nullptr, nullptr);
        ca_proplist_destroy(props);
        switch (result) {
        case CA_SUCCESS:
            return Outcome::Playing;
        // What a context answers once its server has gone (stopped, restarted).
        case CA_ERROR_STATE:
        case CA_ERROR_DISCONNECTED:
        case CA_ERROR_NOTAVAILABLE:
        case CA_ERROR_NODRIVER:
            return Outcome::ConnectionLost;
        default:
            return Outcome::Unplayable;
        }
    }

private:
    ca_context* context_ = nullptr;
};

} // namespace

std::unique_ptr<SoundOutput> canberraOutput()
{
    return std::make_unique<CanberraOutput>();
}

} // namespace posix

void playSoundAsync(const std::string& path)
{
    // Made once and never destroyed: its thread may still wait for a hung sound server when the
    // process ends, and must not meet destroyed objects then.
    static posix::SoundQueue* const queue = new posix::SoundQueue(std::make_unique<posix::SoundPlayer>(
        posix::canberraOutput(), [] { return std::chrono::steady_clock::now(); }));
    queue->play(path);
}

} // namespace platform
