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

// A small deterministic noise source (a linear congruential generator), for the strike.
class Noise {
public:
    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / 8388608.0 - 1.0; // [-1, 1)
    }

private:
    uint32_t m_state = 22222u;
};

// One note of the voice all three cues share: a soft mallet on a tuned bar. The strike is a short
// burst of filtered noise; then a handful of partials ring on, each dying away at its own rate
// (the high ones within tens of milliseconds, the fundamental over the note's `decay`). A partial
// a hair above the fundamental beats slowly against it, which keeps long notes alive.
struct Note {
    double start;     // seconds
    double frequency; // Hz
    double level;
    double decay;     // seconds for the fundamental to fall to 1/e
    double strike = 1.0; // loudness of the mallet's noise burst, relative to the note
};

// The first note starts this late: a sound server may fade a new stream in over its first 10 ms
// or so (PulseAudio does), which would swallow the strike.
constexpr double kLeadIn = 0.011;

void addNote(std::vector<double>& out, const Note& note)
{
    struct Partial {
        double ratio, level, decayScale;
    };
    static const Partial partials[] = {
        {1.0, 1.0, 1.0},     {1.0021, 0.30, 0.85}, {2.0, 0.16, 0.45},
        {3.97, 0.20, 0.16},  {6.83, 0.08, 0.06},   {9.91, 0.05, 0.035},
    };
    const int first = static_cast<int>((kLeadIn + note.start) * kRate);
    const int attack = kRate * 15 / 10000; // 1.5 ms: quick, without a click
    for (const Partial& p : partials) {
        const double frequency = note.frequency * p.ratio;
        if (frequency > 16000.0)
            continue;
        const double factor = exponential(-1.0 / (note.decay * p.decayScale * kRate));
        double envelope = note.level * p.level;
        const double step = frequency / kRate;
        for (std::size_t n = static_cast<std::size_t>(first); n < out.size(); ++n) {
            const int age = static_cast<int>(n) - first;
            double shaped = envelope;
            if (age < attack)
                shaped *= 0.5 - 0.5 * sineOfTurns(0.25 + 0.5 * age / attack);
            out[n] += shaped * sineOfTurns(step * age);
            envelope *= factor;
            if (envelope < 1e-7)
                break;
        }
    }
    // The strike: noise through a band-pass (two one-pole filters), dying within a few ms.
    Noise noise;
    const int strikeLength = kRate * 12 / 1000;
    const double strikeDecay = exponential(-1.0 / (0.0022 * kRate));
    double envelope = note.level * note.strike * 0.9;
    double low = 0.0, lower = 0.0;
    for (int age = 0; age < strikeLength && first + age < static_cast<int>(out.size()); ++age) {
        const double x = noise.next();
        low += 0.55 * (x - low);         // above ~ 5 kHz cut
        lower += 0.06 * (low - lower);   // below ~ 400 Hz taken out
        out[static_cast<std::size_t>(first + age)] += envelope * (low - lower) * 2.0;
        envelope *= strikeDecay;
    }
}

// A small room: four damped feedback combs in parallel, then two all-pass diffusers, mixed in at
// `wet` under the dry sound. Delays are prime-ish sample counts so the echoes do not line up.
void addRoom(std::vector<double>& samples, double wet, double feedback)
{
    const int combDelays[] = {1187, 1361, 1493, 1621};
    const int allpassDelays[] = {347, 113};
    std::vector<double> room(samples.size(), 0.0);
    for (int delay : combDelays) {
        std::vector<double> line(static_cast<std::size_t>(delay), 0.0);
        double damped = 0.0;
        std::size_t at = 0;
        for (std::size_t n = 0; n < samples.size(); ++n) {
            const double echo = line[at];
            damped += 0.35 * (echo - damped); // the walls swallow the highs first
            line[at] = samples[n] + feedback * damped;
            room[n] += echo / 4.0;
            at = (at + 1) % line.size();
        }
    }
    for (int delay : allpassDelays) {
        std::vector<double> line(static_cast<std::size_t>(delay), 0.0);
        std::size_t at = 0;
        for (double& x : room) {
            const double delayed = line[at];
            line[at] = x + 0.5 * delayed;
            x = delayed - 0.5 * line[at];
            at = (at + 1) % line.size();
        }
    }
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] += wet * room[n];
}

// Lets the sound ring out: from `begin` seconds to the end, a raised-cosine release, so the
// last samples reach zero along the sound's own decay rather than being cut.
void release(std::vector<double>& samples, double begin)
{
    const auto from = static_cast<std::size_t>(begin * kRate);
    const std::size_t length = samples.size() - from;
    for (std::size_t n = from; n < samples.size(); ++n) {
        const double x = static_cast<double>(n - from) / static_cast<double>(length);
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

// Attention, not alarm: a firm strike and a falling fourth that rings out by the file's end.
std::vector<int16_t> found()
{
    std::vector<double> s(27423, 0.0);
    addNote(s, {0.0, 880.00, 1.0, 0.18, 5.5});
    addNote(s, {0.105, 659.26, 0.8, 0.45, 1.2});
    addRoom(s, 0.25, 0.72);
    release(s, 0.565);
    return normalise(s, kFoundPeak);
}

// Done: a quick rising figure landing on a bright octave, gone within about a second.
std::vector<int16_t> fixed()
{
    std::vector<double> s(71663, 0.0);
    addNote(s, {0.0, 523.25, 0.7, 0.25});
    addNote(s, {0.085, 783.99, 0.7, 0.28});
    addNote(s, {0.170, 1046.50, 0.8, 0.50});
    addNote(s, {0.170, 1318.51, 0.35, 0.40});
    addRoom(s, 0.28, 0.80);
    release(s, 0.97);
    return normalise(s, kFixedPeak);
}

// All clear: the leading tone climbs and resolves onto a full chord that blooms and fades.
std::vector<int16_t> complete()
{
    std::vector<double> s(115115, 0.0);
    addNote(s, {0.0, 493.88, 0.6, 0.18});  // B4
    addNote(s, {0.120, 587.33, 0.6, 0.18});  // D5
    addNote(s, {0.260, 130.81, 0.5, 1.0, 0.3}); // C3, the floor under the arrival
    addNote(s, {0.260, 392.00, 0.4, 0.9});   // G4
    addNote(s, {0.262, 523.25, 0.8, 0.75});  // C5, where the B4 resolves
    addNote(s, {0.266, 659.26, 0.5, 0.7});   // E5
    addNote(s, {0.330, 1046.50, 0.3, 0.35}); // C6, a sparkle on top
    addRoom(s, 0.30, 0.78);
    release(s, 1.6);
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
