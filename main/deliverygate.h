#pragma once
// The one door between the collectors' threads and the window: a finished list is posted to the
// user-interface thread, where it replaces the window's list in one step. Once the window closes
// the door is shut and nothing more comes through.
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace tidyglow {

class DeliveryGate {
public:
    explicit DeliveryGate(QObject* receiver) : m_receiver(receiver) {}

    // Any thread: runs `work` later on the receiver's thread, unless the door is shut by then.
    void post(std::function<void()> work)
    {
        std::lock_guard lock(m_mutex);
        if (!m_receiver)
            return;
        QMetaObject::invokeMethod(
            m_receiver,
            [self = m_self.lock(), work = std::move(work)] {
                if (self && self->isOpen())
                    work();
            },
            Qt::QueuedConnection);
    }

    // User-interface thread: nothing posted from now on runs, nor anything still on its way.
    void shut()
    {
        std::lock_guard lock(m_mutex);
        m_receiver = nullptr;
    }

    bool isOpen() const
    {
        std::lock_guard lock(m_mutex);
        return m_receiver != nullptr;
    }

    static std::shared_ptr<DeliveryGate> create(QObject* receiver)
    {
        auto gate = std::make_shared<DeliveryGate>(receiver);
        gate->m_self = gate;
        return gate;
    }

private:
    mutable std::mutex m_mutex;
    QObject* m_receiver;
    std::weak_ptr<DeliveryGate> m_self;
};

} // namespace tidyglow
