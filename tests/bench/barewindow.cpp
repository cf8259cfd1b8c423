// Baseline program of the benchmarks: a bare frameless Qt window of the program's size, filled
// with the content panel's colour, centred on the screen. It does nothing else.
#include "barewindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BareWindow window;
    window.showCentred();
    return QApplication::exec();
}
