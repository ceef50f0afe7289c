/*
 * Sizes a wrapping label by its text: the preferred width holds the whole text on one line, the
 * minimum width its longest word. Both hints add the frame through `framedWidth` and take the
 * height that belongs to the resulting width.
 */
#include "ui/cycle/installment/submit/installment_rule_label.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>

namespace zv {

InstallmentRuleLabel::InstallmentRuleLabel(const QString& text, QWidget* parent) : PlainLabel(text, parent)
{
    setWordWrap(true);
}

int InstallmentRuleLabel::framedWidth(int textWidth) const
{
    const QMargins m = contentsMargins();
    // One pixel more than the advance: a text measured to the pixel may
    // still wrap its last word.
    return textWidth + m.left() + m.right() + 2 * margin() + 1;
}

QSize InstallmentRuleLabel::sizeHint() const
{
    const int width = framedWidth(QFontMetrics(font()).horizontalAdvance(text()));
    return {width, heightForWidth(width)};
}

// With words 60, 45 and 90 pixels wide and no margins, the minimum width is 91. Text without words
// leaves `longest` at 0, so just the frame remains.
QSize InstallmentRuleLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    int longest = 0;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text().split(blanks, Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    const int width = framedWidth(longest);
    return {width, heightForWidth(width)};
}

} // namespace zv
