/*
 * Lists assets as model rows that carry no content of their own: the delegate asks rowWidget() for
 * a widget to draw, by row number. The model's rows and m_assets therefore have to stay in the
 * same order, with the footer as one extra row at the end. A drop is turned into an index by
 * dropIndexAt() and sent out as moved(); the order changes when setAssets() is called with the new
 * list.
 */
#include "ui/asset/sort/asset_sort_list_view.h"

#include "ui/asset/asset_common_widget.h"
#include "ui/asset/asset_credit_widget.h"
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"
#include "ui/asset/sort/asset_sort_row_delegate.h"

#include <QDropEvent>
#include <QStandardItemModel>

namespace zv {

AssetSortListView::AssetSortListView(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("assetSortList"));
    m_model = new QStandardItemModel(this);
    setModel(m_model);
    // The row widgets only draw; they are never shown themselves.
    m_holder = new QWidget;
    m_holder->setAttribute(Qt::WA_DontShowOnScreen);
    AssetSortRowDelegate::setUpOrderList(
        this, [this](int row) { return rowWidget(row); }, kFooterHeight);
}

AssetSortListView::~AssetSortListView()
{
    // The holder has no parent, so it is deleted here; the row widgets are built as its children
    // and go with it.
    delete m_holder;
}

void AssetSortListView::setAssets(const QList<Asset>& assets)
{
    m_assets = assets;
    m_model->clear();
    for (const Asset& a : m_assets) {
        auto* item = new QStandardItem;
        item->setData(a.assetId, Qt::UserRole);
        item->setAccessibleText(a.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        m_model->appendRow(item);
    }
    // The footer takes drops (they land at the end) but cannot be dragged.
    auto* footer = new QStandardItem;
    footer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    m_model->appendRow(footer);
    // Rows of assets no longer listed are dropped with their widgets.
    QSet<qint64> kept;
    // Widgets are kept by asset id, not by row, so a reordered list reuses those it already has.
    for (const Asset& a : m_assets)
        kept.insert(a.assetId);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!kept.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
}

QWidget* AssetSortListView::rowWidget(int row) const
{
    // The footer's row equals the asset count, so it gets no widget.
    if (row < 0 || row >= m_assets.size())
        return nullptr;
    const Asset& asset = m_assets.at(row);
    // A reference to the hash slot, which is null on first use; assigning to it below is what
    // stores the new widget.
    QWidget*& w = m_rows[asset.assetId];
    if (!w) {
        AbsAssetWidget::Options options;
        options.showHideLabel = true;
        if (asset.type == Asset::kTypeCredit)
            w = new AssetCreditWidget(asset, options, m_holder);
        else if (asset.type == Asset::kTypeDebtLoan)
            w = new DebtLoanItemWidget(asset, true, m_holder);
        else
            w = new AssetCommonWidget(asset, options, m_holder);
    }
    return w;
}

int AssetSortListView::dropIndexAt(const QPoint& pos) const
{
    const QModelIndex at = indexAt(pos);
    // Empty space and the footer both mean the end of the list.
    if (!at.isValid() || at.row() >= m_assets.size())
        return int(m_assets.size());
    const QRect rect = visualRect(at);
    // For row 2 with its top at 100 and a height of 60, the centre is 129: a drop at 129 gives 2,
    // one at 130 gives 3.
    return pos.y() > rect.center().y() ? at.row() + 1 : at.row();
}

void AssetSortListView::dropEvent(QDropEvent* event)
{
    const QModelIndexList dragged = selectionModel()->selectedIndexes();
    if (event->source() != this || dragged.isEmpty()) {
        event->ignore();
        return;
    }
    const int from = dragged.first().row();
    const int to = dropIndexAt(event->position().toPoint());
    // The state moves the asset; the view only reports the move, so that
    // the model never moves rows on its own.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (from >= 0 && from < m_assets.size())
        Q_EMIT moved(from, to);
}

} // namespace zv
