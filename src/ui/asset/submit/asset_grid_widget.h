#pragma once

#include "ui/asset/submit/choose_asset_item.h"
#include "ui/asset/submit/choose_asset_item_grid.h"

#include <QList>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

/// The chooser's rows as tiles: one section per kind of account (and one
/// for the no-account tile), 8 apart on the page colour, each a grid of
/// square cells 2 apart. 5 columns; 4 on a small phone, 8 on a tablet.
class AssetGridWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetGridWidget)

public:
    using OnTap = std::function<void(const std::optional<Asset>&)>;

    static constexpr int kSectionGap = 8;
    static constexpr int kCellGap = 2;

    AssetGridWidget(const QList<ChooseAssetItem>& rows, OnTap onTap, QWidget* parent = nullptr);

    /// Sections in row order: each special row its own, a new one whenever
    /// the kind of account changes.
    static QList<ChooseAssetItemGrid> buildSections(const QList<ChooseAssetItem>& rows);
    /// The number of columns for a window of this size.
    static int columnsFor(const QSizeF& window);

    const QList<ChooseAssetItemGrid>& sections() const { return m_sections; }
    int columns() const { return m_columns; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Places the sections at `width`; returns the height they take.
    int place(int width, bool move) const;
    void updateColumns();

    QList<ChooseAssetItemGrid> m_sections;
    OnTap m_onTap;
    int m_columns = 5;
    /// Per section: its cells, or the one hint block of the empty section.
    QList<QList<QWidget*>> m_cells;
};

} // namespace zv
