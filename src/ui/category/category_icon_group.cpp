/*
 * Splits the flat catalogue into groups in one pass, keeping its order; two headers in a row leave
 * the first group empty.
 */
#include "ui/category/category_icon_group.h"

namespace zv {

QList<CategoryIconGroup> CategoryIconGroup::group(const QList<CategoryIcon>& catalogue)
{
    QList<CategoryIconGroup> groups;
    for (const CategoryIcon& icon : catalogue) {
        if (icon.isGroup())
            groups.append(CategoryIconGroup{icon, {}});
        else if (!groups.isEmpty())
            groups.last().icons.append(icon);
    }
    return groups;
}

} // namespace zv
