/*
 * Converts a list order to and from its saved text, being strict about the sort code and lenient
 * about the direction.
 */
#include "model/filter/sort_filter.h"

#include <QStringList>

namespace zv {

std::optional<SortFilter> SortFilter::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    bool ok = false;
    const int sortType = parts.value(0).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    bool ascOk = false;
    // A missing second part reads as empty and fails to parse, so "3" gives code 3, descending.
    const int asc = parts.value(1).trimmed().toInt(&ascOk);
    return SortFilter(sortType, ascOk && asc == 1);
}

QString SortFilter::getKey() const
{
    return QStringLiteral("sort");
}

QString SortFilter::getValue() const
{
    return QString::number(sortType) + (asc ? QStringLiteral(",1") : QStringLiteral(",0"));
}

} // namespace zv
