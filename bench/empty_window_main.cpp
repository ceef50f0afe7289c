// The floor of the start-up benchmark: a Qt application that shows one empty
// window of the main window's default size and, on its first paint, reports
// the moment the way the application does (ZELVIK_REPORT_FIRST_PAINT, the
// monotonic clock in nanoseconds) and quits (ZELVIK_EXIT_AFTER_FIRST_PAINT=1).

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <ctime>

namespace {

class EmptyWindow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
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
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(1200, 700);
    window.show();
    return app.exec();
}
