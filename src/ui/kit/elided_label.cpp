/*
 * Draws a label's text itself, so that it can shrink, wrap to a number of lines and end in an
 * ellipsis. Two steps decide what is seen: fontAt() picks the font for a width, then linesAt()
 * splits the text in that font. heightForWidth(), shownLines() and paintEvent() all go through
 * both steps in that order, so the height asked for matches the lines painted. Nothing is cached;
 * each call measures again.
 */
#include "ui/kit/elided_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

/// The first `count` characters a reader sees (graphemes, not code units).
QString leadingGraphemes(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // -1 means the end was passed, so a text shorter than `count` comes back whole.
        if (next < 0)
            break;
        end = int(next);
    }
    return text.left(end);
}

/// A text's width in whole pixels, rounded up: a label as wide as a text
/// rounded down would cut its last glyph.
int elidedTextAdvance(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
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
    // Zero or a negative number counts as one line.
    m_maxLines = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    // The size policy has to agree with hasHeightForWidth(), which depends on the same count.
    policy.setHeightForWidth(m_maxLines > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void ElidedLabel::setShrinkToFit(bool on)
{
    m_shrink = on;
    updateGeometry();
    update();
}

void ElidedLabel::setBalancedLines(bool on)
{
    m_balanced = on;
    // Balancing only moves the break between two lines, so the height stays the same and a repaint
    // is enough.
    update();
}

QFont ElidedLabel::shownFont() const
{
    return fontAt(contentsRect().width());
}

QFont ElidedLabel::fontAt(int width) const
{
    QFont shown = font();
    if (!m_shrink || width <= 0)
        return shown;
    const int start = QFontInfo(shown).pixelSize();
    // Three quarters of the starting size, rounded up, but not below 9: from 16 it is 51 / 4 = 12,
    // from 10 it is 9.
    const int floor = std::max(9, (start * 3 + 3) / 4);
    // One line a little smaller reads better than two lines.
    for (int px = start; px >= floor; --px) {
        shown.setPixelSize(px);
        if (elidedTextAdvance(shown, text()) <= width)
            return shown;
    }
    // Reached only when one line fails even at the smallest size. It starts again from the full
    // size, so two lines are as large as they can be.
    for (int px = start; m_maxLines > 1 && px >= floor; --px) {
        shown.setPixelSize(px);
        if (wholeBetweenBreaks(linesAt(width, shown)))
            return shown;
    }
    // Nothing fits whole, so the smallest size is used and linesAt() cuts the text. The minimum
    // matters for a font already under 9 pixels: from 8 it stays at 8 and is not enlarged.
    shown.setPixelSize(std::min(start, floor));
    return shown;
}

bool ElidedLabel::wholeBetweenBreaks(const QStringList& lines) const
{
    // Whole, and broken only where a line may break (between words, between
    // Chinese characters), never inside a word.
    if (lines.join(QString()) != text())
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text());
    qsizetype at = 0;
    // The end of the last line is the end of the text and needs no check.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        at += lines.at(i).size();
        breaks.setPosition(at);
        if (!breaks.isAtBoundary())
            return false;
    }
    return true;
}

bool ElidedLabel::showsWholeAt(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    if (inner <= 0)
        return text().isEmpty();
    // Tested at the label's full font, without the shrinking that fontAt() may apply.
    return wholeBetweenBreaks(linesAt(inner, font()));
}

QStringList ElidedLabel::linesAt(int width, const QFont& font) const
{
    const QString whole = text();
    const QFontMetrics fm(font);
    // One line is the answer when only one is allowed, when there is no width, or when the text
    // fits. An empty text also gives one empty line, never an empty list.
    if (m_maxLines <= 1 || width <= 0 || elidedTextAdvance(font, whole) <= width)
        return {fm.elidedText(whole, Qt::ElideRight, std::max(0, width))};
    QTextLayout layout(whole, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With two lines allowed this holds at the second, when one line is already stored.
        if (lines.size() == m_maxLines - 1) {
            // The last line allowed takes the rest, cut with "…" if it must be.
            const QString rest = whole.mid(line.textStart());
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Blanks at the break are kept, because wholeBetweenBreaks() and shownText() join the
        // lines back into the text.
        lines << whole.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Only a text that is already whole on two lines is balanced; a cut one keeps its full first
    // line.
    if (m_balanced && lines.size() == 2 && wholeBetweenBreaks(lines)) {
        // Of the places the text may break, the one whose wider line is narrowest.
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, whole);
        double best = std::max(QFontMetricsF(font).horizontalAdvance(lines.first().trimmed()),
                               QFontMetricsF(font).horizontalAdvance(lines.last().trimmed()));
        // Leaving blanks aside, words 60, 30 and 30 wide in a width of 100 first break as 90 and
        // 30. Breaking after the first word gives 60 and 60, whose wider line is narrower, so that
        // break wins.
        for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < whole.size(); at = breaks.toNextBoundary()) {
            const QString first = whole.left(at);
            const QString second = whole.mid(at);
            const double wider = std::max(QFontMetricsF(font).horizontalAdvance(first.trimmed()),
                                          QFontMetricsF(font).horizontalAdvance(second.trimmed()));
            if (wider < best && elidedTextAdvance(font, first.trimmed()) <= width &&
                elidedTextAdvance(font, second.trimmed()) <= width) {
                best = wider;
                lines = {first, second};
            }
        }
    }
    return lines;
}

QString ElidedLabel::shownText() const
{
    return shownLines().join(QString());
}

QStringList ElidedLabel::shownLines() const
{
    const int width = contentsRect().width();
    return linesAt(width, fontAt(width));
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Never nothing: the first two characters and the "…" stay.
    const QString whole = text();
    const int full = elidedTextAdvance(font(), whole);
    const int least = elidedTextAdvance(font(), leadingGraphemes(whole, 2) + QChar(0x2026));
    const QMargins m = contentsMargins();
    // A short text can be narrower than its first two characters plus "…", so the smaller width is
    // taken.
    return {std::min(full, least) + m.left() + m.right(), PlainLabel::minimumSizeHint().height()};
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_maxLines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    const QFont shown = fontAt(inner);
    // Counts the lines really used, not the most allowed, so a short text in a label of three
    // lines asks for one.
    const int lines = int(linesAt(inner, shown).size());
    return lines * QFontMetrics(shown).lineSpacing() + m.top() + m.bottom();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect box = contentsRect();
    const QFont shown = fontAt(box.width());
    p.setFont(shown);
    const QStringList lines = linesAt(box.width(), shown);
    const int lineHeight = QFontMetrics(shown).lineSpacing();
    const int textHeight = int(lines.size()) * lineHeight;
    // The lines sit as one block where the alignment puts a single line.
    int top = box.top();
    if (alignment() & Qt::AlignVCenter)
        top += (box.height() - textHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += box.height() - textHeight;
    // The vertical flags are dropped here because they have already moved the block; each line is
    // then centred in its own strip.
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        const QRect lineBox(box.left(), top, box.width(), lineHeight);
        // The breaks are already chosen, so the style must draw each string as a single line.
        style()->drawItemText(&p, lineBox, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                              isEnabled(), line, foregroundRole());
        top += lineHeight;
    }
}

} // namespace zv
