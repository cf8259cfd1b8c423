#pragma once
// The baseline of the start-up benchmarks: the least a Qt program does to put a frameless,
// translucent window of the program's size on the screen, filled with the content panel's
// colour and centred like the program's window.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace bench {

class BareWindow : public QWidget {
public:
    BareWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        resize(723, 544);
    }

    void showCentred()
    {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(std::max(area.x(), area.x() + (area.width() - width()) / 2),
                 std::max(area.y(), area.y() + (area.height() - height()) / 2));
        }
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x2F, 0x37, 0x3F)); }
};

} // namespace bench
