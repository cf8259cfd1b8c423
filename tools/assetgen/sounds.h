#pragma once
// The three sounds: one mallet-and-bar voice in a small room, written as 16-bit mono PCM WAV files.
#include <QByteArray>
#include <QString>

#include <vector>

namespace sounds {

struct Sound {
    QString name;
    QByteArray wav;
};

std::vector<Sound> all();

} // namespace sounds
