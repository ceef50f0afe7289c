#pragma once

#include "core/pair.h"
#include "model/stat/stat_set.h"
#include "ui/bill/list/sort_icon_button.h"

#include <QMap>

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;

namespace zv {

class AbsRangeBillList;
class StatTopItemsCellWidget;
class WindowSizeWatcher;

/// The summary card above a found or imported bill list: the title, the
/// number of bills, the sort switch and a grid of the list's totals. Without
/// a list, or for a list without bills, it is an empty box.
///
/// The grid has the column count and cell aspect ratio of the window's size
/// class. Spending, income and the balance are always shown; every other
/// total only when it is above 0. With `showCounts`, the cells of a bill
/// type carry the number of bills of that type.
class BillListStatSummaryWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListStatSummaryWidget)

public:
    struct Cell
    {
        QString key;
        QString title;
        QString value;
    };

    /// What the card shows of a list: its totals, its bills of each type
    /// and their number.
    struct Figures
    {
        StatSet stat;
        QMap<int, int> typeCounts;
        qint64 count = 0;
    };
    static Figures figuresOf(const AbsRangeBillList& list);

    BillListStatSummaryWidget(const QString& title, const AbsRangeBillList* list, bool showCounts,
                              std::function<void()> onSort, SortIconButton::Direction sortIcon,
                              QWidget* parent = nullptr);
    /// The card of figures counted elsewhere (a result too large to hold).
    BillListStatSummaryWidget(const QString& title, const Figures& figures, bool showCounts,
                              std::function<void()> onSort, SortIconButton::Direction sortIcon,
                              QWidget* parent = nullptr);

    /// The cells of the list's totals, in their order.
    static QList<Cell> getSummaryText(const AbsRangeBillList& list, bool showCounts);
    static QList<Cell> getSummaryText(const Figures& figures, bool showCounts);
    /// The title, followed by the count in brackets when counts are on and it is 1 or more.
    static QString getCountTitle(const QString& title, int count, bool showCounts);
    /// The bill count text: "6 txns" in English, "共6笔" in Chinese.
    static QString countText(int count);

    /// False when the card draws nothing.
    bool isShown() const { return m_shown; }
    QList<StatTopItemsCellWidget*> cellWidgets() const { return m_cellWidgets; }
    QLabel* countLabel() const { return m_count; }
    SortIconButton* sortButton() const { return m_sort; }
    int columns() const { return m_columns; }

    bool hasHeightForWidth() const override { return m_shown; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followWindow();
    /// The columns and the cells' width-to-height ratio at a card width.
    Pair<int, double> gridFor(int width) const;
    void placeCells();
    int gridHeight(int width) const;
    QRect cardRect() const;

    bool m_shown = false;
    QWidget* m_header = nullptr;
    QLabel* m_count = nullptr;
    SortIconButton* m_sort = nullptr;
    QWidget* m_grid = nullptr;
    QList<StatTopItemsCellWidget*> m_cellWidgets;
    int m_columns = 2;
    double m_ratio = 3.3;
};

} // namespace zv
