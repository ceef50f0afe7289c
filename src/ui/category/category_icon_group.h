#pragma once

#include "model/category_icon.h"

#include <QList>

namespace zv {

/// One titled group of the icon catalogue: its header entry (whose group
/// name is the title) and the icons that follow it.
struct CategoryIconGroup
{
    CategoryIcon header;
    QList<CategoryIcon> icons;

    /// Walks the catalogue in order: a header opens a group, every icon
    /// after it joins that group. Icons before the first header belong to
    /// no titled group and are left out.
    static QList<CategoryIconGroup> group(const QList<CategoryIcon>& catalogue);
};

} // namespace zv
