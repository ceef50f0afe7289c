/*
 * Paints a struck-through text and tells layouts how high it becomes at a given width. linesFor()
 * is the one place where the text is cut; heightForWidth(), strikesFor() and paintEvent() start
 * from it, so the height, the strikes and the drawn lines agree for one width. Nothing is cached:
 * each call measures m_text again in the current font.
 */
#include "ui/kit/display/line_through.h"

#include <QPainter>
#include <cmath>

namespace zv {

namespace {

/// The longest start of `text` that fits in `width`, never less than one
/// character (a surrogate pair stays whole).
qsizetype fittingPrefix(const QFontMetricsF& fm, QStringView text, qreal width)
{
    qsizetype end = text.size();
    while (end > 1 && fm.horizontalAdvance(text.left(end).toString()) > width) {
        --end;
        if (end > 0 && text.at(end).isLowSurrogate())
            --end;
    }
    if (end == 1 && text.size() > 1 && text.at(0).isHighSurrogate())
        end = 2;
    return end;
}

} // namespace

LineThrough::LineThrough(const QString& text, const QColor& color, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_strokeWidth(strokeWidth)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LineThrough::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

QStringList LineThrough::linesFor(int width) const
{
    const QFontMetricsF fm(font());
    QStringList lines;
    QStringView rest(m_text);
    while (!rest.isEmpty()) {
        // Takes what fits, then goes on with the remainder: ten characters of 10 px in a width of
        // 40 give lines of 4, 4 and 2.
        const qsizetype n = fittingPrefix(fm, rest, width);
        lines.append(rest.left(n).toString());
        rest = rest.mid(n);
    }
    // An empty text still gives one line, so it keeps a line's height and lines.first() in
    // strikesFor() has something to return.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

QList<QLineF> LineThrough::strikesFor(int width) const
{
    const QFontMetricsF fm(font());
    const QStringList lines = linesFor(width);
    const qreal height = lines.size() * fm.lineSpacing();
    const qreal full = fm.horizontalAdvance(m_text);
    if (full <= width)
        return {QLineF(0, height / 2, full, height / 2)};
    const qreal first = fm.horizontalAdvance(lines.first());
    // The remainder is measured as if unbroken, so it is capped: 250 px left over in a width of
    // 100 gives a strike of 100.
    const qreal rest = std::min<qreal>(fm.horizontalAdvance(m_text.mid(lines.first().size())), width);
    // Two lines of 20 make a height of 40, with strikes at 10 and 30, the middle of each line.
    return {QLineF(0, height / 4, first, height / 4), QLineF(0, height * 3 / 4, rest, height * 3 / 4)};
}

QSize LineThrough::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Rounded up: a width rounded down would make the text wrap in its own size.
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.lineSpacing()))};
}

QSize LineThrough::minimumSizeHint() const
{
    const QFontMetricsF fm(font());
    return QSizeF(fm.averageCharWidth(), fm.lineSpacing()).toSize();
}

int LineThrough::heightForWidth(int width) const
{
    const QFontMetricsF fm(font());
    return int(std::ceil(linesFor(width).size() * fm.lineSpacing()));
}

void LineThrough::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText() with a point takes the baseline, not the top, so the first line starts one ascent
    // down.
    qreal y = fm.ascent();
    for (const QString& line : linesFor(width())) {
        painter.drawText(QPointF(0, y), line);
        y += fm.lineSpacing();
    }
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    for (const QLineF& strike : strikesFor(width()))
        painter.drawLine(strike);
}

} // namespace zv
