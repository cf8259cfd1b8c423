#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::posix {

// Where sounds go: the desktop's sound server through libcanberra in the program (see
// canberraOutput), a stand-in in the tests.
class SoundOutput {
public:
    enum class Outcome {
        Playing,
        Unplayable,     // a missing file, or no sound in it: the connection stays
        ConnectionLost, // the server went away: connect again before the next sound
    };
    virtual ~SoundOutput() = default;
    // Connects to the sound server; false when none answers. Takes as long as the server does.
    virtual bool open() = 0;
    // Drops the connection, if any.
    virtual void close() = 0;
    // Cuts off the sound still playing, if any, and starts the file. Only after a successful open.
    virtual Outcome play(const std::string& path) = 0;
};

// The desktop's sound server, through one libcanberra context.
std::unique_ptr<SoundOutput> canberraOutput();

// Plays sounds through an output, connecting when the first sound comes. When no server answers,
// the sound is silent and a later sound tries again, at most once every kRetryInterval, so a sound
// server that starts after the program, or restarts, is found while a machine without one is
// not asked over and over. One thread plays; the clock is the caller's (tests give their own).
class SoundPlayer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;
    static constexpr std::chrono::seconds kRetryInterval{5};

    SoundPlayer(std::unique_ptr<SoundOutput> output, Clock clock);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void play(const std::string& path);

private:
    bool connect();

    std::unique_ptr<SoundOutput> output_;
    Clock clock_;
    bool connected_ = false;
    std::optional<TimePoint> lastAttempt_;
};

// Runs a SoundPlayer on a thread of its own, so that a sound server that is slow to answer, or
// hangs, never holds up the caller (the window): play() hands the path over and returns at once.
// Only the newest waiting sound is kept, as a new sound cuts off the one before anyway. The
// thread exists only while it has work: a sound starts it, and it ends once no sound waits
// (the output plays in the background by itself), so an idle program keeps no thread for sound.
class SoundQueue {
public:
    explicit SoundQueue(std::unique_ptr<SoundPlayer> player);
    // Waits for the sound being handed to the output, if any, and for the thread's end. The
    // program's own queue is never destroyed, so that the process can end while a server hangs.
    ~SoundQueue();
    SoundQueue(const SoundQueue&) = delete;
    SoundQueue& operator=(const SoundQueue&) = delete;

    void play(std::string path);
    // Whether the thread is at work (handing sounds over, or about to end).
    bool busy();

private:
    void run();

    std::unique_ptr<SoundPlayer> player_;
    std::mutex mutex_;
    std::optional<std::string> waiting_;
    bool running_ = false; // a thread runs and will look at waiting_ before it ends
    bool stopping_ = false;
    std::thread thread_; // the running thread, or the last one, which has ended or is ending
};

} // namespace platform::posix
