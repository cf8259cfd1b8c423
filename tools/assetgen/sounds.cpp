#include "sounds.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace sounds {

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.28318530717958647692;

// Sine and exponential of our own, built from + - * / only: the library's versions may pick
// machine-specific code paths, and the sounds must come out the same bytes everywhere.
double sineOfTurns(double turns)
{
    double x = turns - std::floor(turns); // [0, 1)
    double sign = 1.0;
    if (x >= 0.5) {
        x -= 0.5;
        sign = -1.0;
    }
    if (x > 0.25)
        x = 0.5 - x; // sin is symmetric about a quarter turn
    const double r = x * kTwoPi; // [0, pi/2]
    const double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n <= 10; ++n) {
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sign * sum;
}

double exponential(double x) // for small |x| only: the per-sample decay factors
{
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 12; ++n) {
        term *= x / n;
        sum += term;
    }
    return sum;
}

// One struck bell-like note: a few partials, the higher ones dying away faster, after a short
// raised-cosine attack.
struct Note {
    double start;     // seconds
    double frequency; // Hz
    double level;
    double decay;     // seconds for the fundamental to fall to 1/e
};

void addNote(std::vector<double>& out, const Note& note)
{
    struct Partial {
        double ratio, level, decayScale;
    };
    static const Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.32, 0.55}, {3.0, 0.10, 0.35},
                                       {4.16, 0.05, 0.22}};
    const int first = static_cast<int>(note.start * kRate);
    const int attack = kRate * 4 / 1000;
    for (const Partial& p : partials) {
        const double factor = exponential(-1.0 / (note.decay * p.decayScale * kRate));
        double envelope = note.level * p.level;
        const double step = note.frequency * p.ratio / kRate;
        for (std::size_t n = static_cast<std::size_t>(first); n < out.size(); ++n) {
            const int age = static_cast<int>(n) - first;
            double shaped = envelope;
            if (age < attack)
                shaped *= 0.5 - 0.5 * sineOfTurns(0.25 + 0.5 * age / attack);
            out[n] += shaped * sineOfTurns(step * age);
            envelope *= factor;
        }
    }
}

// Raised-cosine fade over the last `seconds`, so the sound ends at zero without a click.
void fadeOut(std::vector<double>& samples, double seconds)
{
    const auto length = static_cast<std::size_t>(seconds * kRate);
    const std::size_t begin = samples.size() - length;
    for (std::size_t n = begin; n < samples.size(); ++n) {
        const double x = static_cast<double>(n - begin) / static_cast<double>(length);
        samples[n] *= 0.5 + 0.5 * sineOfTurns(0.25 + 0.5 * x);
    }
}

// Scales to the exact peak sample and rounds to 16 bits.
std::vector<int16_t> normalise(const std::vector<double>& samples, int peak)
{
    double largest = 0.0;
    for (double s : samples)
        largest = std::max(largest, std::fabs(s));
    std::vector<int16_t> out;
    out.reserve(samples.size());
    for (double s : samples)
        out.push_back(static_cast<int16_t>(std::lround(s / largest * peak)));
    return out;
}

void put32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putChunk(QByteArray& out, const char* id, const QByteArray& body)
{
    out.append(id, 4);
    put32(out, static_cast<uint32_t>(body.size()));
    out.append(body);
    if (body.size() % 2 != 0)
        out.append('\0');
}

QByteArray infoText(const char* id, const QByteArray& text)
{
    QByteArray body = text;
    body.append('\0');
    QByteArray chunk;
    putChunk(chunk, id, body);
    return chunk;
}

// Metadata a tagging tool would leave behind: a RIFF INFO list and an ID3v2.3 tag.
QByteArray infoList(const QByteArray& title)
{
    QByteArray list("INFO");
    list.append(infoText("INAM", title));
    list.append(infoText("ISFT", "Tidyglow asset generator"));
    QByteArray chunk;
    putChunk(chunk, "LIST", list);
    return chunk;
}

QByteArray id3Tag(const QByteArray& title)
{
    QByteArray frame("TIT2");
    const QByteArray text = QByteArray(1, '\0') + title; // ISO-8859-1 text
    char size[4];
    qToBigEndian(static_cast<uint32_t>(text.size()), size);
    frame.append(size, 4);
    frame.append(2, '\0'); // frame flags
    frame.append(text);
    QByteArray tag("ID3");
    tag.append('\x03').append('\0').append('\0'); // version 2.3, no flags
    const auto length = static_cast<uint32_t>(frame.size());
    for (int shift = 21; shift >= 0; shift -= 7) // "synchsafe": seven bits a byte
        tag.append(static_cast<char>((length >> shift) & 0x7F));
    tag.append(frame);
    QByteArray chunk;
    putChunk(chunk, "id3 ", tag);
    return chunk;
}

QByteArray wavFile(const std::vector<int16_t>& samples, const QByteArray& trailer)
{
    QByteArray fmt;
    put16(fmt, 1);         // PCM
    put16(fmt, 1);         // mono
    put32(fmt, kRate);
    put32(fmt, kRate * 2); // bytes per second
    put16(fmt, 2);         // block align
    put16(fmt, 16);        // bits per sample
    QByteArray data;
    for (int16_t s : samples)
        put16(data, static_cast<uint16_t>(s));
    QByteArray body("WAVE");
    putChunk(body, "fmt ", fmt);
    putChunk(body, "data", data);
    body.append(trailer);
    QByteArray file;
    putChunk(file, "RIFF", body);
    return file;
}

// Peaks as 16-bit samples: 32768 * 10^(dBFS / 20) for -7.2, -16.8 and -17.0 dBFS.
constexpr int kFoundPeak = 14304;
constexpr int kFixedPeak = 4736;
constexpr int kCompletePeak = 4629;

// Two rising notes, a fifth apart, still ringing when the file ends.
std::vector<int16_t> found()
{
    std::vector<double> s(27423, 0.0);
    addNote(s, {0.0, 659.26, 1.0, 0.30});
    addNote(s, {0.11, 987.77, 0.9, 0.42});
    fadeOut(s, 0.012);
    return normalise(s, kFoundPeak);
}

// A quick rising major arpeggio that dies away well within the first second.
std::vector<int16_t> fixed()
{
    std::vector<double> s(71663, 0.0);
    addNote(s, {0.0, 523.25, 0.8, 0.20});
    addNote(s, {0.08, 659.26, 0.8, 0.20});
    addNote(s, {0.16, 783.99, 0.8, 0.21});
    addNote(s, {0.24, 1046.50, 0.9, 0.22});
    fadeOut(s, 0.45);
    return normalise(s, kFixedPeak);
}

// A slower arpeggio over a soft low chord that leaves a long fading tail.
std::vector<int16_t> complete()
{
    std::vector<double> s(115115, 0.0);
    addNote(s, {0.0, 261.63, 0.35, 0.9});
    addNote(s, {0.0, 392.00, 0.25, 0.8});
    addNote(s, {0.0, 523.25, 0.8, 0.35});
    addNote(s, {0.12, 659.26, 0.8, 0.35});
    addNote(s, {0.24, 783.99, 0.8, 0.40});
    addNote(s, {0.36, 1046.50, 0.85, 0.60});
    fadeOut(s, 0.6);
    return normalise(s, kCompletePeak);
}

} // namespace

std::vector<Sound> all()
{
    return {
        {"FOUND", wavFile(found(), infoList("Found") + id3Tag("Found"))},
        {"FIXED", wavFile(fixed(), {})},
        {"COMPLETE", wavFile(complete(), {})},
    };
}

} // namespace sounds
