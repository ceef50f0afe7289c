#include "ui/kit/elided_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace zv {

namespace {

/// The first `count` characters a reader sees (graphemes, not code units).
QString leadingGraphemes(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = int(next);
    }
    return text.left(end);
}

} // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : PlainLabel(text, parent)
{
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The screenshot test's cut-off check leaves labels that elide alone.
    setProperty("elides", true);
}

void ElidedLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(m_maxLines > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QStringList ElidedLabel::linesAt(int width) const
{
    const QString whole = text();
    const QFontMetrics fm = fontMetrics();
    if (m_maxLines <= 1 || width <= 0 || fm.horizontalAdvance(whole) <= width)
        return {fm.elidedText(whole, Qt::ElideRight, std::max(0, width))};
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            // The last line allowed takes the rest, cut with "…" if it must be.
            const QString rest = whole.mid(line.textStart());
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << whole.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

QString ElidedLabel::shownText() const
{
    return linesAt(contentsRect().width()).join(QString());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Never nothing: the first two characters and the "…" stay.
    const QFontMetrics fm = fontMetrics();
    const QString whole = text();
    const int full = fm.horizontalAdvance(whole);
    const int least = fm.horizontalAdvance(leadingGraphemes(whole, 2) + QChar(0x2026));
    const QMargins m = contentsMargins();
    return {std::min(full, least) + m.left() + m.right(), PlainLabel::minimumSizeHint().height()};
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_maxLines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int lines = int(linesAt(width - m.left() - m.right()).size());
    return lines * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect box = contentsRect();
    const QStringList lines = linesAt(box.width());
    const int lineHeight = fontMetrics().lineSpacing();
    const int textHeight = int(lines.size()) * lineHeight;
    // The lines sit as one block where the alignment puts a single line.
    int top = box.top();
    if (alignment() & Qt::AlignVCenter)
        top += (box.height() - textHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += box.height() - textHeight;
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        const QRect lineBox(box.left(), top, box.width(), lineHeight);
        style()->drawItemText(&p, lineBox, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                              isEnabled(), line, foregroundRole());
        top += lineHeight;
    }
}

} // namespace zv
