#pragma once

#include "model/filter/date_filter.h"
#include "ui/kit/base_page.h"

#include <QPointer>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zv {

class ActivityIndicator;
class AmountFitGroup;
class BaseChartWrapper;
class MemberPieChartWrapper;
class BillStatFilterList;
class BillStatPageState;
class CategoryStat;
class MemberStat;
class StatDateFilterPickWidget;
class StatFilterActionButtonForMobile;
class StatTitleWidget2;
class StatTopItemsWidget;
class ZVAppBar;

/// The statistics of a period for the chosen ledgers and members, all
/// computed on the device: the title's Monthly / Annual switch, the period
/// bar, then one list of sections (the ledger-range hint, the summary grid,
/// the period chart, the member pie, the category pie and rows, the period
/// table) beside the filter panel's place on wider windows. The logic
/// lives in `BillStatPageState`.
///
/// Loads run after the first frame and again on every reload request of
/// the selection and on "bill.edit", "bill.delete" and "bill.on_sync_success"
/// (never "bill.add"). A load past 150 ms shows a busy indicator; one read
/// month by month shows its progress and a Cancel. Ctrl+Left and Ctrl+Right
/// step the period like the arrows, F5 reloads.
class BillStatPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillStatPage)

public:
    static constexpr int kBottomMargin = 48;

    BillStatPage(Key key, std::optional<DateFilter> period = std::nullopt, QWidget* parent = nullptr);
    ~BillStatPage() override;

    /// Makes the page the one opened by the name "BillStatPage"; its "filter"
    /// argument (a `DateFilter`) is the period to open with.
    static void registerPages();
    /// Phone in portrait, or a small tablet: the list alone.
    static bool isCompact(const QSizeF& window);
    /// The filter panel's width range on a window; none when compact.
    static std::optional<QPair<int, int>> panelWidths(const QSizeF& window);

    BillStatPageState& state() const { return *m_state; }
    QAbstractScrollArea* primaryScrollArea() const override;
    ZVAppBar* appBar() const { return m_appBar; }
    StatDateFilterPickWidget* periodBar() const { return m_periodBar; }
    StatTopItemsWidget* topItems() const { return m_top; }
    /// The filter panel's place; hidden when compact.
    QWidget* panelSlot() const { return m_panel; }
    /// The side filter panel; none when compact.
    BillStatFilterList* filterPanel() const;
    /// The app bar's filter action, shown when compact.
    StatFilterActionButtonForMobile* filterButton() const { return m_filterButton; }
    /// The list's rows, top to bottom.
    QList<QWidget*> rows() const { return m_rows; }
    QWidget* busyBar() const { return m_busyBar; }
    /// The period chart card, while the statistics have a period series.
    BaseChartWrapper* chartCard() const;
    /// The member card, while at least two members are counted.
    MemberPieChartWrapper* memberCard() const;
    /// A member tapped on the member pie: that member's bills of the period.
    void onTapMember(const MemberStat& member);

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildList();
    QWidget* buildRow(int pos);
    QWidget* chartRow();
    QWidget* memberRow();
    void updateHint();
    void updateBusy();
    /// Centres the busy pill over the foot of the list at its current size.
    void placeBusyBar();
    void arrange();
    void onClickCateStatLayout(const CategoryStat& stat, int index);
    void showBillListByCategory(const CategoryStat& stat);
    void showDay(qint64 time);

    BillStatPageState* m_state;
    ZVAppBar* m_appBar = nullptr;
    StatTitleWidget2* m_title = nullptr;
    StatDateFilterPickWidget* m_periodBar = nullptr;
    QWidget* m_busyBar = nullptr;
    ActivityIndicator* m_spinner = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_panel = nullptr;
    QPointer<BillStatFilterList> m_filterPanel;
    StatFilterActionButtonForMobile* m_filterButton = nullptr;
    QLabel* m_hint = nullptr;
    StatTopItemsWidget* m_top = nullptr;
    /// Kept across rebuilds with their series, mode and member type; the
    /// chart card is made anew when the grouping (days, months, years) changes.
    QPointer<BaseChartWrapper> m_chartCard;
    int m_chartGrouping = 0;
    QPointer<MemberPieChartWrapper> m_memberCard;
    QList<QWidget*> m_rows;
    /// The period table's amounts, drawn in one size.
    QPointer<AmountFitGroup> m_periodAmounts;
    int m_progressDone = 0;
    int m_progressTotal = 0;
};

} // namespace zv
