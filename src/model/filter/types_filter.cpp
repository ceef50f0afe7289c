/*
 * Keeps the chosen bill types free of duplicates and writes them as one text.
 */
#include "model/filter/types_filter.h"

#include <QStringList>

namespace zv {

TypesFilter::TypesFilter(bool single) : single(single)
{
    m_types.append(kAll);
}

void TypesFilter::add(int type)
{
    // Starting from {-1}, adding 2 and then 5 gives {2,5}, or just {5} in single mode; adding -1
    // gives {-1} again.
    if (single || type == kAll)
        m_types.clear();
    else
        m_types.removeAll(kAll);
    if (!m_types.contains(type))
        m_types.append(type);
}

// Only the codes are taken over; `single` keeps its own value.
void TypesFilter::copy(const TypesFilter* other)
{
    m_types.clear();
    if (other)
        m_types = other->m_types;
}

QString TypesFilter::getKey() const
{
    return single ? QStringLiteral("type") : QStringLiteral("types");
}

QString TypesFilter::getValue() const
{
    QStringList parts;
    for (int t : m_types)
        parts << QString::number(t);
    return parts.join(QLatin1Char(','));
}

} // namespace zv
