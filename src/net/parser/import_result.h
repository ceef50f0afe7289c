#pragma once

#include "model/category.h"

#include <QList>

namespace zv {

/// The reply of a confirmed import: the categories it created in the book,
/// in reply order.
struct ImportResult
{
    QList<Category> cates;
};

} // namespace zv
