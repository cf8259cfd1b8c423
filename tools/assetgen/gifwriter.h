#pragma once
// Writes the animations in the one GIF layout the program's player expects: GIF89a, a 256-entry
// global table, NETSCAPE2.0 looping for ever, and every frame a full image with delay 3,
// disposal 2 and a transparent entry of the panel's colour.
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <vector>

namespace gifwriter {

// Frames are ARGB32: alpha 0 is transparent, anything else is taken as an opaque colour.
// `zeroTail` zero bytes follow the trailer.
QByteArray encode(const std::vector<QImage>& frames, QColor transparentColour, int zeroTail);

} // namespace gifwriter
