#pragma once

#include "model/stat/time_range_statistics.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

class QGridLayout;

namespace zv {

class ShareCardEntryWidget;
class StatPageState;
class StatTopItemsCellWidget;
class TapSurface;

/// The "Overviews" card of the statistics page: a grid of the period's
/// totals. Expense, income and balance always lead, the average follows
/// when the result has an average row, then one cell per further total that
/// is present. A tap opens the tips of how a figure is made up, or a sheet
/// (or page) of the bills behind it, built from the page's selection at the
/// moment of the tap. More than four cells add a toggle that shows only the
/// first four. At the foot sits the yearly share card's banner.
class StatTopItemsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatTopItemsWidget)

public:
    /// What a cell's tap does.
    enum class Tap
    {
        None,
        ExpenseTips,
        IncomeTips,
        BalanceTips,
        AverageTips,
        Transfer,
        Repayment,
        BaoxiaoPage,
        BaoxiaoIncomePage,
        BaoxiaoSpendPage,
        Fee,
        Coupon,
        Refund,
        RefundIncome,
        RefundSpend,
        FlagNotCount,
        FlagNotBudget,
    };

    struct Cell
    {
        QString label;
        QString value;
        Tap tap = Tap::None;
    };

    /// Columns and width-to-height ratio of the cells.
    struct Shape
    {
        int columns = 2;
        double aspect = 3.0;
    };

    StatTopItemsWidget(StatPageState& selection, TimeRangeStatistics statistics, QWidget* parent = nullptr);

    /// The cells of a result, in order.
    static QList<Cell> buildCells(const TimeRangeStatistics& statistics);
    /// The grid's shape for the window and the number of all cells.
    static Shape shapeFor(const QSizeF& window, int cellCount);
    /// The money text of an amount.
    static QString getValue(double amount);
    static QString expenseTips(const StatSet& total);
    static QString incomeTips(const StatSet& total);
    static QString balanceTips(const StatSet& total);
    /// None when the periods are neither days, months nor years.
    static std::optional<QString> averageTips(const TimeRangeStatistics& statistics);

    /// New statistics: the cells are built again; `collapsed` stays.
    void refresh(const TimeRangeStatistics& statistics);
    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    const QList<Cell>& cells() const { return m_cells; }
    /// The cells shown now.
    QList<StatTopItemsCellWidget*> cellWidgets() const { return m_cellWidgets; }
    Shape shape() const { return m_shape; }
    /// Null with four cells or fewer.
    TapSurface* toggle() const { return m_toggle; }
    /// The foot of the card, holding the share card banner.
    QWidget* shareSlot() const { return m_shareSlot; }
    ShareCardEntryWidget* shareEntry() const { return m_shareEntry; }
    /// Runs a cell's tap.
    void tapCell(Tap tap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void layoutGrid();
    void showTips(const QString& text);

    StatPageState& m_selection;
    TimeRangeStatistics m_statistics;
    QList<Cell> m_cells;
    QList<StatTopItemsCellWidget*> m_cellWidgets;
    bool m_collapsed = false;
    Shape m_shape;
    QWidget* m_grid = nullptr;
    TapSurface* m_toggle = nullptr;
    QWidget* m_shareSlot = nullptr;
    ShareCardEntryWidget* m_shareEntry = nullptr;
};

} // namespace zv
