#include "app/app_notices.h"

#include "i18n/s.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace zv {

namespace {

QPointer<QWidget> g_window;
QStringList g_waiting;

void show(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, S::app_name(), text, QMessageBox::Ok, g_window);
    box->setObjectName(QStringLiteral("AppNotice"));
    // Qt's own button text would stay English in the Chinese interface.
    box->button(QMessageBox::Ok)->setText(S::common_ok());
    // Over a window as narrow as a phone the box keeps within it: what is
    // left of the width after the box's icon and margins holds every line.
    constexpr int kBoxChrome = 140;
    constexpr int kNarrowWindow = 600;
    if (g_window && g_window->width() < kNarrowWindow)
        box->setText(AppNotices::breakLongRuns(text, QFontMetrics(box->font()),
                                               std::max(120, g_window->width() - kBoxChrome)));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

void AppNotices::post(const QString& text)
{
    if (g_window)
        show(text);
    else
        g_waiting << text;
}

void AppNotices::setWindow(QWidget* window)
{
    g_window = window;
    if (!window)
        return;
    const QStringList waiting = std::exchange(g_waiting, {});
    for (const QString& text : waiting)
        show(text);
}

QStringList AppNotices::waiting()
{
    return g_waiting;
}

QString AppNotices::breakLongRuns(const QString& text, const QFontMetrics& metrics, int width)
{
    // Only the pieces between the breaks the box makes itself (blanks, line
    // ends, after "/") are cut, each where the next character would not fit.
    static const QRegularExpression pieceEnd(QStringLiteral("(?<=[ /\\n])"));
    QString out;
    for (const QString& piece : text.split(pieceEnd)) {
        if (metrics.horizontalAdvance(piece.trimmed()) <= width) {
            out += piece;
            continue;
        }
        QString line;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            // A character outside the basic plane is never cut in two.
            const qsizetype n = piece.at(i).isHighSurrogate() && i + 1 < piece.size() ? 2 : 1;
            const QString c = piece.mid(i, n);
            i += n - 1;
            if (!line.isEmpty() && c != QLatin1String(" ") && c != QLatin1String("\n") &&
                metrics.horizontalAdvance(line + c) > width) {
                out += line + QLatin1Char('\n');
                line.clear();
            }
            line += c;
        }
        out += line;
    }
    return out;
}

} // namespace zv
