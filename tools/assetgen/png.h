#pragma once
#include <QByteArray>
#include <QImage>

// The picture as PNG file bytes (RGBA, 8 bits a channel for ARGB32 pictures).
QByteArray pngBytes(const QImage& image);
