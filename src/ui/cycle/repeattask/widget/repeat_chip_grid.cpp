/*
 * Places chips by hand instead of through a QLayout. The cell width is derived from the grid's own
 * width and the cell height from that width and the ratio; the height reported to the parent
 * layout and the chip rectangles both rest on these two figures, so they agree. Adding a chip, a
 * resize and a change of the window's size each run the placement again.
 */
#include "ui/cycle/repeattask/widget/repeat_chip_grid.h"

#include "ui/cycle/repeattask/widget/repeat_choice_chip.h"
#include "ui/kit/display/window_size_watcher.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace zv {

namespace {

/// Cells of about this width when nothing gives the grid a width yet.
constexpr int kPreferredCellWidth = 44;

} // namespace

RepeatChipGrid::RepeatChipGrid(int columns, int gap, RatioFunction ratio, QWidget* parent)
    : QWidget(parent), m_columns(std::max(1, columns)), m_gap(gap), m_ratio(std::move(ratio))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    new WindowSizeWatcher(this, [this] {
        updateGeometry();
        placeChips();
    });
}

void RepeatChipGrid::addChip(RepeatChoiceChip* chip)
{
    chip->setParent(this);
    // The grid decides the cell's size, not the label.
    chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_chips.append(chip);
    chip->show();
    updateGeometry();
    placeChips();
}

int RepeatChipGrid::rowCount() const
{
    // Rounds up so a part-filled last row counts: 32 chips in 7 columns give (32 + 6) / 7 = 5
    // rows.
    return (int(m_chips.size()) + m_columns - 1) / m_columns;
}

double RepeatChipGrid::cellRatio() const
{
    const double ratio = m_ratio ? m_ratio(window() ? QSizeF(window()->size()) : QSizeF()) : 1.0;
    return ratio > 0 ? ratio : 1.0;
}

double RepeatChipGrid::cellWidth(int width) const
{
    // Takes the gaps off before sharing the width: 356 wide with 7 columns and gaps of 8 gives
    // (356 - 48) / 7 = 44. The floor of 1 keeps the cell positive when the gaps use up the width.
    return std::max(1.0, (width - (m_columns - 1) * m_gap) / double(m_columns));
}

int RepeatChipGrid::heightForWidth(int width) const
{
    const int rows = rowCount();
    if (rows == 0)
        return 0;
    const double cell = cellWidth(width) / cellRatio();
    return int(std::ceil(rows * cell + (rows - 1) * m_gap));
}

QSize RepeatChipGrid::sizeHint() const
{
    const int width = m_columns * kPreferredCellWidth + (m_columns - 1) * m_gap;
    return {width, heightForWidth(width)};
}

QSize RepeatChipGrid::minimumSizeHint() const
{
    return {m_columns * 8, 0};
}

void RepeatChipGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChips();
}

void RepeatChipGrid::placeChips()
{
    const double w = cellWidth(width());
    const double h = w / cellRatio();
    for (int i = 0; i < m_chips.size(); ++i) {
        const double x = (i % m_columns) * (w + m_gap);
        const double y = (i / m_columns) * (h + m_gap);
        // Each rectangle is rounded from its exact position, so rounding errors do not add up
        // along a row.
        m_chips[i]->setGeometry(QRectF(x, y, w, h).toRect());
    }
}

} // namespace zv
