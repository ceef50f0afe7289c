/*
 * Lays out a list of child widgets as equal cells and keeps its own minimum height at what those
 * cells need for the current width. New cells, a changed shape and a resize each lead to place(),
 * which works out the geometries from the width, the column count and the ratio. heightForWidth()
 * serves the layout system and place() alike, so both agree on the height.
 */
#include "ui/category/manage/category_icon_grid.h"

#include <QResizeEvent>
#include <cmath>

namespace zv {

CategoryIconGrid::CategoryIconGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CategoryIconGrid::setCells(const QList<QWidget*>& cells)
{
    for (QWidget* old : std::as_const(m_cells)) {
        if (!cells.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    m_cells = cells;
    for (QWidget* cell : std::as_const(m_cells)) {
        cell->setParent(this);
        cell->show();
    }
    place();
    updateGeometry();
}

void CategoryIconGrid::setShape(int columns, double ratio)
{
    columns = std::max(1, columns);
    ratio = ratio > 0 ? ratio : 1.0;
    if (columns == m_columns && qFuzzyCompare(ratio, m_ratio))
        return;
    m_columns = columns;
    m_ratio = ratio;
    place();
    updateGeometry();
}

int CategoryIconGrid::heightForWidth(int width) const
{
    // Rounds up so that a partly filled last row counts in full: 9 cells in 4 columns give (9 + 3)
    // / 4 = 3 rows, and no cells give 0.
    const int rows = int((m_cells.size() + m_columns - 1) / m_columns);
    const double cellHeight = double(width) / m_columns / m_ratio;
    return int(std::ceil(rows * cellHeight));
}

QSize CategoryIconGrid::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 320;
    return {width, heightForWidth(width)};
}

void CategoryIconGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
    // Inside a scroll area the height must follow the width by hand.
    const int wanted = heightForWidth(width());
    if (minimumHeight() != wanted)
        setMinimumHeight(wanted);
}

void CategoryIconGrid::place()
{
    const double cellWidth = double(width()) / m_columns;
    const double cellHeight = cellWidth / m_ratio;
    for (int i = 0; i < m_cells.size(); ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        const int x = int(std::round(column * cellWidth));
        const int y = int(std::round(row * cellHeight));
        // The size is the distance between two rounded edges, so neighbours meet without gap or
        // overlap: a width of 10 in 4 columns has edges 0, 3, 5, 8, 10 and cells 3, 2, 3 and 2
        // wide.
        const int w = int(std::round((column + 1) * cellWidth)) - x;
        const int h = int(std::round((row + 1) * cellHeight)) - y;
        m_cells.at(i)->setGeometry(x, y, w, h);
    }
    const int wanted = heightForWidth(width());
    if (width() > 0 && minimumHeight() != wanted)
        setMinimumHeight(wanted);
}

} // namespace zv
