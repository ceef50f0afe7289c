/*
 * Joins counts to words and titles by plain concatenation, so any blank between them has to come
 * from the language's own texts.
 */
#include "i18n/counted_text.h"

#include "i18n/s.h"

namespace zv {

QString countedText(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + (count == 1 ? one : many);
}

QString countedTitle(const QString& title, const QString& count)
{
    return title + S::common_money_space() + QLatin1Char('(') + count + QLatin1Char(')');
}

} // namespace zv
