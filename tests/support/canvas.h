#pragma once
// A transparent picture of the given size, drawn by `draw` with antialiased shapes and text: how
// the pixel tests set a label's or a whole tree's drawing side by side with a reference.
#include <QImage>
#include <QPainter>

#include <functional>

inline QImage drawnCanvas(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    return image;
}
