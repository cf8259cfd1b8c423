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

SoundQueue::SoundQueue(std::unique_ptr<SoundPlayer> player) : player_(std::move(player))
{
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: sounds are silent.
    }
}

SoundQueue::~SoundQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void SoundQueue::play(std::string path)
{
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(path);
    }
    wake_.notify_one();
}

void SoundQueue::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        if (stopping_)
            return;
        const std::string path = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        player_->play(path);
        lock.lock();
    }
}

} // namespace platform::posix
