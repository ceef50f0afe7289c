#pragma once

#include "model/asset.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

class QGridLayout;

namespace zv {

class AbsRangeBillList;
class StatSet;
class WindowSizeWatcher;

/// The card atop a debt or loan's detail page: a grid of captioned figures
/// (what is left, the principal, what was repaid, the interest of the
/// page's bills, the dates, whether it counts, and the finish date of a
/// finished one). The finish date's caption carries a hint marker whose tap
/// explains the date in a dialog.
class DebtAssetDetailHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtAssetDetailHeader)

public:
    struct Item
    {
        QString caption;
        QString value;
        /// The first figure, in the large money style.
        bool main = false;
        /// The finish date, with its hint.
        bool finishHint = false;
    };

    /// The grid's shape for a window size and number of items.
    struct Grid
    {
        int columns = 2;
        /// Width to height of a cell.
        double ratio = 3.2;
    };

    DebtAssetDetailHeader(const Asset& asset, const AbsRangeBillList& bills, QWidget* parent = nullptr);

    /// The figures in their order; `listStat` is the list-wide totals of the
    /// page's bills.
    static QList<Item> items(const Asset& asset, const StatSet& listStat);
    static Grid gridFor(const QSizeF& window, int itemCount);

    const QList<Item>& shownItems() const { return m_items; }
    /// The cell widgets in item order.
    QList<QWidget*> cells() const { return m_cells; }
    Grid grid() const { return m_grid; }
    /// The finish date's hint: a dialog with a Close button.
    void showFinishHint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCells();

    QList<Item> m_items;
    QList<QWidget*> m_cells;
    QGridLayout* m_layout = nullptr;
    Grid m_grid;
};

} // namespace zv
