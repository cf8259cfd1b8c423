#pragma once
#include <QImage>

#include <functional>
#include <utility>

namespace toolkit {

// A picture given either as it is or as the function that makes it, made the first time it is
// asked for (or by make()): a picture that is not seen at first costs nothing before then.
class TLazyPicture {
public:
    TLazyPicture() = default;
    explicit TLazyPicture(QImage picture) : m_picture(std::move(picture)) {}
    explicit TLazyPicture(std::function<QImage()> source) : m_source(std::move(source)) {}

    const QImage& picture() const
    {
        make();
        return m_picture;
    }
    // Makes the picture if it is still to be made.
    void make() const
    {
        if (m_source)
            m_picture = std::exchange(m_source, nullptr)();
    }
    // Neither a picture nor a way to make one: nothing to draw, known without making anything.
    bool isEmpty() const { return m_picture.isNull() && !m_source; }

private:
    mutable QImage m_picture;
    mutable std::function<QImage()> m_source;
};

} // namespace toolkit
