#pragma once
// The baseline of the start-up benchmarks: the least a Qt program does to put a frameless,
// translucent window of the program's size on the screen, filled with the content panel's
// colour and centred like the program's window.
#include <QFont>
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

// The bare window with the two lines of text the program's first frame shows, the title and the
// first examination line, in their font, sizes and colours: what any Qt program pays to show
// those two lines in its first frame, against which the program's own text costs are read.
class TextWindow : public BareWindow {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        BareWindow::paintEvent(event);
        QPainter painter(this);
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(5, 0, 297, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZANDRIX - Tidyglow"));
        font.setPixelSize(18);
        painter.setFont(font);
        painter.setPen(QColor(0xD3, 0xD3, 0xD3));
        painter.drawText(QRectF(111, 330, 500, 30), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Examining..."));
    }
};

} // namespace bench
