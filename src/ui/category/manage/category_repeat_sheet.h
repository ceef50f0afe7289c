#pragma once

#include "model/category_icon.h"

#include <QList>
#include <QWidget>

namespace zv {

class CategoryIconGrid;

/// The sheet that lists the categories a multiple save found already there:
/// the header, a grid of four columns (one cell per entry, no taps) and
/// "Got it", which closes the sheet.
class CategoryRepeatSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryRepeatSheet)

public:
    explicit CategoryRepeatSheet(const QList<CategoryIcon>& repeats, QWidget* parent = nullptr);

    CategoryIconGrid* grid() const { return m_grid; }

private:
    CategoryIconGrid* m_grid = nullptr;
};

} // namespace zv
