#include "platform/posix/soundplayer.h"

namespace platform::posix {

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> output, Clock clock)
    : output_(std::move(output)), clock_(std::move(clock))
{
}

SoundPlayer::~SoundPlayer()
{
    output_->close();
}

bool SoundPlayer::connect()
{
    const TimePoint now = clock_();
    if (lastAttempt_ && now - *lastAttempt_ < kRetryInterval)
        return false;
    lastAttempt_ = now;
    connected_ = output_->open();
    return connected_;
}

void SoundPlayer::play(const std::string& path)
{
    // A lost connection is noticed only when a sound fails on it; that sound then gets one new
    // connection, if the last attempt is long enough ago.
    for (int round = 0; round < 2; ++round) {
        if (!connected_ && !connect())
            return;
        if (output_->play(path) != SoundOutput::Outcome::ConnectionLost)
            return;
        output_->close();
        connected_ = false;
    }
}

SoundQueue::SoundQueue(std::unique_ptr<SoundPlayer> player) : player_(std::move(player)) {}

SoundQueue::~SoundQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable())
        thread_.join();
}

void SoundQueue::play(std::string path)
{
    std::thread ended;
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(path);
        if (running_ || stopping_)
            return;
        // The last thread has given up the queue and is returning: it is joined below, which
        // takes no longer than its return.
        ended = std::move(thread_);
        try {
            thread_ = std::thread([this] { run(); });
            running_ = true;
        } catch (const std::system_error&) {
            waiting_.reset(); // no thread to be had: the sound is silent
        }
    }
    if (ended.joinable())
        ended.join();
}

bool SoundQueue::busy()
{
    std::lock_guard lock(mutex_);
    return running_;
}

void SoundQueue::run()
{
    std::unique_lock lock(mutex_);
    while (waiting_ && !stopping_) {
        const std::string path = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        player_->play(path);
        lock.lock();
    }
    running_ = false;
}

} // namespace platform::posix
