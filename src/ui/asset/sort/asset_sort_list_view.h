#pragma once

#include "model/asset.h"

#include <QHash>
#include <QListView>

class QStandardItemModel;

namespace zv {

/// The assets of the order page as one list the user reorders by dragging a
/// row. The rows are the asset list's own row widgets, drawn by the view's
/// delegate; a drop does not move anything itself but reports the move, and
/// the page shows the order its state then holds.
class AssetSortListView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetSortListView)

public:
    /// Space under the last row, so that it can scroll clear of the bottom bar.
    static constexpr int kFooterHeight = 96;

    explicit AssetSortListView(QWidget* parent = nullptr);
    ~AssetSortListView() override;

    /// Shows the assets in this order.
    void setAssets(const QList<Asset>& assets);
    int assetCount() const { return int(m_assets.size()); }
    /// The asset list index a drop at `pos` (viewport coordinates) lands
    /// before: the row under it when in its upper half, the next one in its
    /// lower half, the end below the last row.
    int dropIndexAt(const QPoint& pos) const;
    /// The widget that draws the row of the asset (built on first use).
    QWidget* rowWidget(int row) const;

Q_SIGNALS:
    /// The row at `oldIndex` was dropped before the row at `newIndex`.
    void moved(int oldIndex, int newIndex);

protected:
    void dropEvent(QDropEvent* event) override;

private:
    QStandardItemModel* m_model = nullptr;
    QList<Asset> m_assets;
    QWidget* m_holder = nullptr;
    mutable QHash<qint64, QWidget*> m_rows;
};

} // namespace zv
