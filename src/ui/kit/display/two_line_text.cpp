/*
 * Lays out only the first line to find where it breaks, then elides all the remaining text into
 * the second.
 */
#include "ui/kit/display/two_line_text.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

namespace zv {

QStringList twoLineText(const QString& text, const QFont& font, int lineWidth)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(lineWidth);
    layout.endLayout();
    // Trimming drops the blank at the break, which would otherwise indent the second line.
    const QString head = text.left(first.textLength()).trimmed();
    const QString rest = text.mid(first.textLength()).trimmed();
    return {head, QFontMetrics(font).elidedText(rest, Qt::ElideRight, lineWidth)};
}

} // namespace zv
