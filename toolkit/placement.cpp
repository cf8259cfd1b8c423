/*
 * Each axis is placed on its own, so a window can be centred across yet held at the top.
 */
#include "toolkit/placement.h"

namespace toolkit {

QPoint windowPlacement(const QRect& area, const QSize& size)
{
    // A width of 1000 in an area 800 wide starting at 0 gives x = -200.
    const int x = size.width() <= area.width() ? area.x() + (area.width() - size.width()) / 2
                                               : area.x() + area.width() - size.width();
    const int y = size.height() <= area.height() ? area.y() + (area.height() - size.height()) / 2 : area.y();
    return {x, y};
}

} // namespace toolkit
