#pragma once

#include "model/category.h"

#include <QWidget>

namespace zv {

/// A card-coloured row of the sort page with a divider under it: the icon,
/// 12 pixels, the name. Its object name carries the category id
/// ("category_sort_<id>"), so the sort page can tell the rows apart.
class CategorySortRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategorySortRow)

public:
    explicit CategorySortRow(Category category, QWidget* parent = nullptr);

    const Category& category() const { return m_category; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Category m_category;
};

} // namespace zv
