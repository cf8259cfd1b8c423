// Benchmark: what looking the fonts up ahead (toolkit/fontlookup.h) saves. From the process's
// start, the moment the application object has connected and the moment the first label text
// is measured, with the look-up started before the application object ("ahead") or not
// ("plain"), as key=value pairs. Not a test; scripts/bench/font-lookup.sh runs it.
#include "toolkit/fontlookup.h"
#include "toolkit/label.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>

#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    const bool ahead = argc > 1 && std::strcmp(argv[1], "ahead") == 0;
    QElapsedTimer elapsed;
    elapsed.start();
    std::jthread lookUp = ahead ? toolkit::lookUpFontsAhead() : std::jthread();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const double connected = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    // The step line's font, as the first label measures it.
    QFont font;
    font.setFamilies(toolkit::TLabel::fontFamilies());
    font.setPixelSize(18);
    (void)QFontMetricsF(font).height();
    const double measured = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    std::printf("connected_ms=%.2f measured_ms=%.2f waited_ms=%.2f\n", connected, measured, measured - connected);
    lookUp.request_stop();
    return 0;
}
