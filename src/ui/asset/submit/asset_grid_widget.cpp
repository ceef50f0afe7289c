/*
 * Lays out the accounts to choose from as square cells in sections, one section for each run of
 * rows of the same type. The constructor turns the rows into sections and builds their widgets
 * once; later changes of size only move them. place() holds all the geometry and serves both the
 * height calculation and the actual placing, so the two agree. The column count comes from the
 * window, the cell size from the widget's own width.
 */
#include "ui/asset/submit/asset_grid_widget.h"

#include "core/responsive.h"
#include "ui/asset/asset_grid_item_widget.h"
#include "ui/asset/submit/choose_asset_empty_widget.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

AssetGridWidget::AssetGridWidget(const QList<ChooseAssetItem>& rows, OnTap onTap, QWidget* parent)
    : QWidget(parent), m_sections(buildSections(rows)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("AssetGridWidget"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
    setPalette(pal);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth(), and the height depends on how the
    // cells wrap.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    for (const ChooseAssetItemGrid& section : std::as_const(m_sections)) {
        QList<QWidget*> cells;
        if (section.isEmpty) {
            // The grid's hint only shows; adding an account is the list's.
            cells << new ChooseAssetEmptyWidget({}, this);
        } else if (section.isNone) {
            // The cell for no account reports an empty optional, which tells it apart from a tap
            // on an asset.
            cells << new AssetGridItemWidget(std::nullopt, [this] {
                if (m_onTap)
                    m_onTap(std::nullopt);
            }, this);
        } else {
            for (const Asset& asset : section.assets) {
                cells << new AssetGridItemWidget(asset, [this, asset] {
                    if (m_onTap)
                        m_onTap(asset);
                }, this);
            }
        }
        // One entry per section, in the same order: place() uses one index for m_sections and
        // m_cells.
        m_cells << cells;
    }
    // The window can change while this widget keeps its width, so resizeEvent() alone would not
    // notice a new column count.
    new WindowSizeWatcher(this, [this] { updateColumns(); });
    updateColumns();
}

QList<ChooseAssetItemGrid> AssetGridWidget::buildSections(const QList<ChooseAssetItem>& rows)
{
    QList<ChooseAssetItemGrid> out;
    int previousType = -1;
    bool inAccounts = false;
    for (const ChooseAssetItem& row : rows) {
        if (row.isNone || row.isEmpty) {
            ChooseAssetItemGrid section;
            section.isNone = row.isNone;
            section.isEmpty = row.isEmpty;
            out << section;
            inAccounts = false;
            continue;
        }
        if (!row.asset)
            continue;
        // Only neighbouring rows are joined: types 1, 1, 2, 1 give three sections. After a none or
        // empty row a new section starts even if the type is the same, which also ensures that
        // out.last() is an account section.
        if (!inAccounts || row.asset->type != previousType)
            out << ChooseAssetItemGrid();
        out.last().assets << *row.asset;
        previousType = row.asset->type;
        inAccounts = true;
    }
    return out;
}

int AssetGridWidget::columnsFor(const QSizeF& window)
{
    if (Responsive::isTablet(window))
        return 8;
    if (Responsive::isSmallPhone(window))
        return 4;
    return 5;
}

void AssetGridWidget::updateColumns()
{
    const int columns = columnsFor(QSizeF(window()->size()));
    if (columns == m_columns)
        return;
    m_columns = columns;
    // The height for the same width has changed, so the layout must ask again; the cells are
    // placed directly because a resize may not follow.
    updateGeometry();
    place(width(), true);
}

int AssetGridWidget::place(int width, bool move) const
{
    const int columns = std::max(1, m_columns);
    // The gaps between columns are taken off first and the rest is divided, rounding down; at
    // least 1 remains even for a very narrow width.
    const int cell = std::max(1, (width - (columns - 1) * kCellGap) / columns);
    int y = 0;
    for (qsizetype s = 0; s < m_cells.size(); ++s) {
        if (s > 0)
            y += kSectionGap;
        const QList<QWidget*>& cells = m_cells[s];
        // The hint is the section's single widget and takes the full width at its own height
        // instead of a square cell.
        if (m_sections[s].isEmpty) {
            QWidget* hint = cells.first();
            const int h = hint->sizeHint().height();
            if (move)
                hint->setGeometry(0, y, width, h);
            y += h;
            continue;
        }
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Cells fill row by row: with 5 columns, index 7 lands in row 1, column 2.
            const int row = int(i / columns);
            const int col = int(i % columns);
            if (move)
                cells[i]->setGeometry(col * (cell + kCellGap), y + row * (cell + kCellGap), cell, cell);
        }
        // Rounds up, so 11 cells in 5 columns take (11 + 4) / 5 = 3 rows.
        const int rows = int((cells.size() + columns - 1) / columns);
        y += rows * cell + std::max(0, rows - 1) * kCellGap;
    }
    return y;
}

int AssetGridWidget::heightForWidth(int width) const
{
    return place(width, false);
}

QSize AssetGridWidget::sizeHint() const
{
    // A nominal width, used only to derive a matching height.
    const int w = 400;
    return {w, heightForWidth(w)};
}

void AssetGridWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

} // namespace zv
