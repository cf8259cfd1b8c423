#pragma once
#include <QImage>

#include <vector>

namespace toolkit {

// A list of pictures addressed by index.
class TImageList {
public:
    void add(const QImage& picture) { m_pictures.push_back(picture); }
    int Count() const { return static_cast<int>(m_pictures.size()); }
    // The picture at `index`, or a null image for an index out of range (such as -1).
    QImage picture(int index) const
    {
        return index >= 0 && index < Count() ? m_pictures[static_cast<std::size_t>(index)] : QImage();
    }

private:
    std::vector<QImage> m_pictures;
};

} // namespace toolkit
