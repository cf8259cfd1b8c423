// Baseline program of the CPU benchmark: what Qt's own widgets do for the same show. A QMovie
// plays in a QLabel and a second QLabel changes its line every 500 ms: the magnifying glass for
// 2.5 s, then the pie chart, and at 5 s a yellow verdict line. A click in the left 128 pixels
// (where the program's sidebar stands) then runs a 3 s repair with the double-arc GIF, ending in
// a green verdict line. The window, the fonts and the places match the program's window, so
// bench_session watches both the same way.
//
//   bench_qmovie MEDIA_FOLDER     (the folder holding STATUS.gif, PIE.gif and DOUBLE.gif)
#include "barewindow.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QTimer>

#include <memory>

namespace {

QFont labelFont(int pixelSize)
{
    QFont f;
    // What the program's labels ask for where Segoe UI is not installed, as on this machine.
    f.setFamilies({QStringLiteral("Open Sans")});
    f.setPixelSize(pixelSize);
    return f;
}

void setTextColour(QLabel& label, QRgb colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label.setPalette(palette);
}

class MovieWindow : public bench::BareWindow {
public:
    explicit MovieWindow(QString media) : m_media(std::move(media))
    {
        // The places of the program's GIF, step line and verdict line, the sidebar shown.
        m_gif.setGeometry(262, 157, 200, 200);
        m_step.setGeometry(112, 373, 500, 24);
        m_step.setFont(labelFont(18));
        m_step.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setTextColour(m_step, 0xFFD3D3D3);
        m_verdict.setGeometry(248, 406, 356, 36);
        m_verdict.setFont(labelFont(26));
        m_verdict.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_verdict.hide();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(500);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        open(QStringLiteral("STATUS.gif"), QStringLiteral("Examining..."), false);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_verdict.isVisible() && event->position().x() < 128)
            open(QStringLiteral("DOUBLE.gif"), QStringLiteral("Examining physical memory..."), true);
    }

private:
    void play(const QString& file)
    {
        m_movie = std::make_unique<QMovie>(m_media + QLatin1Char('/') + file);
        // BENCH_QMOVIE_CACHE=all keeps every decoded frame, as a program tuned for looping
        // would; by default QMovie decodes each frame again at every loop.
        if (qEnvironmentVariable("BENCH_QMOVIE_CACHE") == QLatin1String("all"))
            m_movie->setCacheMode(QMovie::CacheAll);
        m_gif.setMovie(m_movie.get());
        m_movie->start();
    }

    void open(const QString& gif, const QString& text, bool repair)
    {
        m_repair = repair;
        m_stepIndex = 0;
        m_verdict.hide();
        m_gif.show();
        m_step.show();
        m_step.setText(text);
        play(gif);
        m_timer.start();
    }

    void tick()
    {
        static const char* const kStatus[] = {"Examining connected hard drives...", "Examining registry entries...",
                                              "Examining gaming performance...", "Calculating results..."};
        static const char* const kRepair[] = {"Examining available memory...", "Compressing buffer and swap...",
                                              "Freeing up cache memory...", "Cleaning up memory...",
                                              "Cleaning up memory..."};
        const int last = m_repair ? 5 : 9;
        if (m_stepIndex < last) {
            if (m_repair)
                m_step.setText(QString::fromLatin1(kRepair[m_stepIndex]));
            else
                m_step.setText(m_stepIndex < 4 ? QString::fromLatin1(kStatus[m_stepIndex])
                                               : QStringLiteral("Generating status report..."));
            if (!m_repair && m_stepIndex == 4)
                play(QStringLiteral("PIE.gif"));
            ++m_stepIndex;
            return;
        }
        m_timer.stop();
        m_stepIndex = 0;
        m_movie->stop();
        m_gif.hide();
        m_step.setText(QString());
        setTextColour(m_verdict, m_repair ? 0xFF00FF00 : 0xFFFFFF00);
        m_verdict.setText(m_repair ? QStringLiteral("Unused RAM has been cleared") : QStringLiteral("We found 27 issues!"));
        m_verdict.show();
    }

    QString m_media;
    QLabel m_gif{this};
    QLabel m_step{this};
    QLabel m_verdict{this};
    std::unique_ptr<QMovie> m_movie;
    QTimer m_timer;
    int m_stepIndex = 0;
    bool m_repair = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MovieWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    window.showCentred();
    return QApplication::exec();
}
