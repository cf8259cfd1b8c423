/*
 * Encodes an image as PNG in memory through a QBuffer, throwing if Qt reports failure.
 */
#include "png.h"

#include <QBuffer>

#include <stdexcept>

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("could not encode a PNG");
    return bytes;
}
