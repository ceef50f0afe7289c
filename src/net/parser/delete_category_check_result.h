#pragma once

#include <QMetaType>

namespace zv {

/// What deleting a category would touch: the user's own bills in it and
/// other members' bills in it.
struct DeleteCategoryCheckResult
{
    int count = 0;
    int other = 0;
};

} // namespace zv
