#pragma once
// Why this exists: the first text a label measures waits for the system's font configuration
// to be read (some 60 files) and for Qt's list of the installed fonts, which together cost
// about as much as connecting to the display. A thread started before the application object
// reads the configuration while the application connects, and lists the fonts once it has its
// display, while the window is being built; the first label then finds both ready, or waits
// only for what is left. Measured (scripts/bench/font-lookup.sh, 21 runs, two cores): the wait
// from the application's connection to the first text measured falls from 10-18 ms to about
// 3 ms; the start to that first measure, in that bare program with no window built in between,
// falls by 7 % at a load of 2 (35 against 37.5 ms) and not at all at a load of 7 (108 against
// 89 ms, spreads over 50 %), where the look-up competes with the connection for the processor.
// Its worth is in the whole program's start, which scripts/bench/first-paint.sh measures.
#include <stop_token>
#include <thread>

namespace toolkit {

// Starts the look-up. Call it before the application object is made; the thread keeps off the
// processor of the thread that starts it, which goes on to connect. It reads the application's
// font list: stop and join it before the application object goes. An empty thread where there
// is no such configuration or no thread to be had.
std::jthread lookUpFontsAhead();
// That thread's work: true once the fonts are listed, false when stopped before any
// application had its display, or where there is no such configuration.
bool lookUpFonts(std::stop_token stop);

} // namespace toolkit
