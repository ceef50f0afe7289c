/*
 * Gives a category statistic its title and its debug line. A missing category or name yields an
 * empty title but "null" in the debug line, whose 17 significant digits identify the total
 * exactly.
 */
#include "model/stat/category_stat.h"

namespace zv {

QString CategoryStat::title() const
{
    return category && category->name ? *category->name : QString();
}

QString CategoryStat::toString() const
{
    const QString id = category && category->id ? QString::number(*category->id) : QStringLiteral("null");
    const QString name = category && category->name ? *category->name : QStringLiteral("null");
    return QStringLiteral("cateName=") + name + QStringLiteral(" cateId=") + id + QStringLiteral(" value=") +
           QString::number(stat.totalSpend(), 'g', 17);
}

} // namespace zv
