#pragma once
#include <QImage>

#include <functional>
#include <utility>
#include <vector>

namespace toolkit {

// A list of pictures addressed by index. Each picture is given as the function that makes it,
// called when the picture is first asked for or by prepare().
class TImageList {
public:
    void add(std::function<QImage()> source) { m_entries.push_back({QImage(), std::move(source)}); }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The picture at `index`, or a null image for an index out of range (such as -1).
    QImage picture(int index) const
    {
        if (index < 0 || index >= Count())
            return {};
        prepare(index);
        return m_entries[static_cast<std::size_t>(index)].picture;
    }
    // Makes the picture at `index` (every picture for -1) if it is still to be made.
    void prepare(int index = -1) const
    {
        if (index >= Count())
            return;
        const int first = index < 0 ? 0 : index;
        const int end = index < 0 ? Count() : index + 1;
        for (int i = first; i < end; ++i) {
            Entry& entry = m_entries[static_cast<std::size_t>(i)];
            if (entry.source)
                entry.picture = std::exchange(entry.source, nullptr)();
        }
    }

private:
    struct Entry {
        QImage picture;
        std::function<QImage()> source;
    };
    mutable std::vector<Entry> m_entries;
};

} // namespace toolkit
