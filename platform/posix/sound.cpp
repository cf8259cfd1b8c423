#include "platform/sound.h"

#include "platform/posix/soundplayer.h"

#include <canberra.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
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

// Reads exactly size bytes at offset; false at the end of the file or on an error.
bool readAt(int fd, std::uint64_t offset, unsigned char* into, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::uint32_t little32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t little16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// True when the opened file is a RIFF WAVE file of plain PCM samples (8 or 16 bits, 1 to 8
// channels) whose sample data lies whole inside the file. The sound library is handed nothing
// else: what it fails to decode it does not release (a file descriptor per attempt).
bool playableWav(int fd, std::uint64_t fileSize)
{
    unsigned char riff[12];
    if (!readAt(fd, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    for (std::uint64_t at = 12; at + 8 <= fileSize;) {
        unsigned char chunk[8];
        if (!readAt(fd, at, chunk, sizeof chunk))
            return false;
        const std::uint64_t size = little32(chunk + 4);
        const std::uint64_t body = at + 8;
        if (body + size > fileSize)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || !readAt(fd, body, fmt, sizeof fmt))
                return false;
            const unsigned channels = little16(fmt + 2);
            const std::uint32_t rate = little32(fmt + 4);
            const unsigned blockAlign = little16(fmt + 12);
            const unsigned bits = little16(fmt + 14);
            format = little16(fmt) == 1 && channels >= 1 && channels <= 8 && rate >= 1 && rate <= 384000 &&
                     (bits == 8 || bits == 16) && blockAlign == channels * bits / 8;
            if (!format)
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return format && size > 0;
        }
        at = body + size + (size & 1); // chunks are padded to an even size
    }
    return false;
}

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
        forgetFile();
    }

    Outcome play(const std::string& path) override
    {
        if (!context_)
            return Outcome::ConnectionLost;
        ca_->context_cancel(context_, kSoundId);
        forgetFile();
        // The file is opened here, without waiting on a FIFO or a device, and checked; the
        // library then opens what was checked, through the descriptor kept until the next sound.
        file_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        if (file_ < 0 || ::fstat(file_, &info) != 0 || !S_ISREG(info.st_mode) ||
            !playableWav(file_, static_cast<std::uint64_t>(info.st_size))) {
            forgetFile();
            return Outcome::Unplayable;
        }
        const std::string opened = "/proc/self/fd/" + std::to_string(file_);
        ca_proplist* props = nullptr;
        if (ca_->proplist_create(&props) != CA_SUCCESS)
            return Outcome::Unplayable;
        ca_->proplist_sets(props, CA_PROP_MEDIA_FILENAME, ::access(opened.c_str(), R_OK) == 0 ? opened.c_str() : path.c_str());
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
    void forgetFile()
    {
        if (file_ >= 0)
            ::close(file_);
        file_ = -1;
    }

    const Canberra* ca_ = nullptr; // set by the first open
    ca_context* context_ = nullptr;
    int file_ = -1; // the sound file last handed to the library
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
