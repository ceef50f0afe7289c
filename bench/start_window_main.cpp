// The floors of the start-up benchmark, built from this one source in four
// forms. Each shows one window of the main window's default size and, on its
// first paint, reports the moment the way the application does
// (ZELVIK_REPORT_FIRST_PAINT, the monotonic clock in nanoseconds) and quits
// (ZELVIK_EXIT_AFTER_FIRST_PAINT=1):
// - no definition: the empty window, linked with Qt Widgets only;
// - ZV_FLOOR_LINKED: the empty window linked with the application's code
//   and libraries, none of it run: what the loader and the static
//   initialisers cost;
// - ZV_FLOOR_TEXT: the window draws one short line in the application's
//   font (its families and size, picked by Qt as in the application): what
//   the first text costs;
// - both together.

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <ctime>

#ifdef ZV_FLOOR_LINKED
#include "app/app_startup.h"
#endif

namespace {

class StartWindow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
#ifdef ZV_FLOOR_TEXT
        QPainter painter(this);
        // The application's font: the theme's 15 pt in its family list.
        QFont font;
        font.setFamilies({QStringLiteral("MiSans"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Noto Sans CJK"), QStringLiteral("Noto Sans")});
        font.setPointSize(15);
        painter.setFont(font);
        painter.drawText(QPoint(24, 40), QStringLiteral("December 2026"));
#endif
        if (m_reported)
            return;
        m_reported = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 at = qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        QFile file(qEnvironmentVariable("ZELVIK_REPORT_FIRST_PAINT"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::number(at) + '\n');
        if (qEnvironmentVariable("ZELVIK_EXIT_AFTER_FIRST_PAINT") == QLatin1String("1"))
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char* argv[])
{
#ifdef ZV_FLOOR_LINKED
    // Never true: it only makes the linker keep the whole application, so the
    // process loads what the application loads and runs its static initialisers.
    if (argc < 0)
        zv::AppStartup::registerPages();
#endif
    QApplication app(argc, argv);
    StartWindow window;
    window.resize(1200, 700);
    window.show();
    return app.exec();
}
