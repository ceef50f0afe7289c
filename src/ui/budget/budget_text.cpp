#include "ui/budget/budget_text.h"

namespace zv {

namespace {

bool isWideScript(QChar c)
{
    // CJK punctuation, kana, ideographs, Hangul and full-width forms need no blank.
    return c.unicode() >= 0x2E80;
}

} // namespace

QString BudgetText::join(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty() || isWideScript(first.back()) || isWideScript(second.front()) ||
        first.back().isSpace() || second.front().isSpace())
        return first + second;
    return first + QLatin1Char(' ') + second;
}

} // namespace zv
