#pragma once

#include "model/category.h"

#include <optional>

namespace zv {

/// Which top-level category of the category grid has its band of
/// sub-categories open, and the row and column of its cell. The closed
/// form holds no category and row and column -1.
struct OpenedCategoryNode
{
    std::optional<Category> category{};
    int row = -1;
    int column = -1;

    static OpenedCategoryNode closed() { return {}; }
    bool isOpen() const { return category.has_value(); }
};

} // namespace zv
