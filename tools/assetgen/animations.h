#pragma once
// The six GIF animations: what each shows, frame by frame, and where its figure sits.
#include "shapes.h"

#include <QRect>
#include <QString>

#include <functional>
#include <vector>

namespace animations {

struct Animation {
    QString name;        // resource name, e.g. "STATUS"
    int frames;          // one cycle
    QRect extent;        // the figures' extent over all frames, in pixels
    int zeroTail;        // zero bytes after the trailer
    std::function<shapes::Scene(double)> scene; // the drawing at cycle position 0 <= t < 1
};

std::vector<Animation> all();

} // namespace animations
