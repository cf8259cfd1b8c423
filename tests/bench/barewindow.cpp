// Baseline program of the benchmarks: a bare frameless Qt window of the program's size, filled
// with the content panel's colour, centred on the screen. It does nothing else; with the
// argument "text" it also draws the two lines of text of the program's first frame.
#include "barewindow.h"

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    std::unique_ptr<bench::BareWindow> window;
    if (text)
        window = std::make_unique<bench::TextWindow>();
    else
        window = std::make_unique<bench::BareWindow>();
    window->showCentred();
    return QApplication::exec();
}
