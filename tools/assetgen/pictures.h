#pragma once
// The window's still pictures: sidebar pictograms, the emblem, the title-bar pictures.
#include <QImage>
#include <QString>

#include <vector>

namespace pictures {

struct Picture {
    QString name;
    int size; // at scale 1
};

// Every picture the window shows, in the names the program looks them up by.
std::vector<Picture> all();

// The picture drawn at `pixels` square (its size, twice its size, or an icon size for the emblem).
QImage draw(const QString& name, int pixels);

} // namespace pictures
