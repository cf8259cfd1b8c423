#pragma once
#include "toolkit/lazypicture.h"

#include <QImage>

#include <functional>
#include <utility>
#include <vector>

namespace toolkit {

// A list of pictures addressed by index. Each picture is given as the function that makes it,
// called when the picture is first asked for or by prepare().
class TImageList {
public:
    void add(std::function<QImage()> source) { m_pictures.emplace_back(std::move(source)); }
    int Count() const { return static_cast<int>(m_pictures.size()); }
    // The picture at `index`, or a null image for an index out of range (such as -1).
    QImage picture(int index) const
    {
        if (index < 0 || index >= Count())
            return {};
        return m_pictures[static_cast<std::size_t>(index)].picture();
    }
    // Makes the picture at `index` (every picture for -1) if it is still to be made.
    void prepare(int index = -1) const
    {
        if (index >= Count())
            return;
        if (index >= 0)
            m_pictures[static_cast<std::size_t>(index)].make();
        else
            for (const TLazyPicture& picture : m_pictures)
                picture.make();
    }

private:
    std::vector<TLazyPicture> m_pictures;
};

} // namespace toolkit
