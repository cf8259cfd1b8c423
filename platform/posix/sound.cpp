#include "platform/sound.h"

#include "platform/posix/soundplayer.h"

#include <canberra.h>
#include <dlfcn.h>

#include <type_traits>

namespace platform {

namespace posix {

namespace {

// Every sound carries the same id, so a new one can cancel the last.
constexpr uint32_t kSoundId = 1;

// libcanberra's calls, from the library loaded when the first sound is played, on the sound
// thread. Linked to the program, the library and the six it brings with it would be loaded and
// bound before main() at every start (1.7 ms here), for a sound that comes at the first verdict.
struct Canberra {
    decltype(&::ca_context_create) context_create;
    decltype(&::ca_context_change_props) context_change_props;
    decltype(&::ca_context_open) context_open;
    decltype(&::ca_context_destroy) context_destroy;
    decltype(&::ca_context_cancel) context_cancel;
    decltype(&::ca_context_play_full) context_play_full;
    decltype(&::ca_proplist_create) proplist_create;
    decltype(&::ca_proplist_sets) proplist_sets;
    decltype(&::ca_proplist_destroy) proplist_destroy;

    // The library's calls, or null where it is not installed (or lacks one): then there is no
    // sound. Loaded once and kept to the end of the process.
    static const Canberra* library()
    {
        static const Canberra* const loaded = load();
        return loaded;
    }

private:
    static const Canberra* load()
    {
        // By its versioned name, as the linker would have recorded it; searched where the
        // system's libraries are.
        void* handle = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static Canberra calls;
        const auto bind = [handle](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(handle, name));
            return call != nullptr;
        };
        if (bind(calls.context_create, "ca_context_create") &&
            bind(calls.context_change_props, "ca_context_change_props") &&
            bind(calls.context_open, "ca_context_open") && bind(calls.context_destroy, "ca_context_destroy") &&
            bind(calls.context_cancel, "ca_context_cancel") &&
            bind(calls.context_play_full, "ca_context_play_full") &&
            bind(calls.proplist_create, "ca_proplist_create") && bind(calls.proplist_sets, "ca_proplist_sets") &&
            bind(calls.proplist_destroy, "ca_proplist_destroy"))
            return &calls;
        return nullptr;
    }
};

class CanberraOutput final : public SoundOutput {
public:
    ~CanberraOutput() override { close(); }

    bool open() override
    {
        close();
        ca_ = Canberra::library();
        if (!ca_)
            return false;
        if (ca_->context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        ca_->context_change_props(context_, CA_PROP_APPLICATION_NAME, "Tidyglow", nullptr);
        // Without a sound server this answers at once; a server that hangs holds it up.
        if (ca_->context_open(context_) != CA_SUCCESS) {
            close();
            return false;
        }
        return true;
    }

    void close() override
    {
        if (context_)
            ca_->context_destroy(context_);
        context_ = nullptr;
    }

    Outcome play(const std::string& path) override
    {
        if (!context_)
            return Outcome::ConnectionLost;
        ca_->context_cancel(context_, kSoundId);
        ca_proplist* props = nullptr;
        if (ca_->proplist_create(&props) != CA_SUCCESS)
            return Outcome::Unplayable;
        ca_->proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
        ca_->proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
        const int result = ca_->context_play_full(context_, kSoundId, props, nullptr, nullptr);
        ca_->proplist_destroy(props);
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
    const Canberra* ca_ = nullptr; // set by the first open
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
