#pragma once

#include "model/bill.h"
#include "model/filter/date_filter.h"
#include "ui/home/frames/home_refreshable.h"
#include "ui/home/mainbilllist/range_bill_list_contract.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QDateTime>
#include <functional>
#include <memory>

namespace zv {

class BillGroupDay;
class HomePageDataList;
class MonthBillListView;
class PageLifecycleListener;
class RangeBillListPresenterImpl;
class ZVRefreshIndicator;

/// The home month's bills on phone and tablet windows: a few cards (month
/// totals, prompts, the budget and weekly cards, the reimbursement entry or
/// the empty view) above the bills grouped by day, newest first.
///
/// The month loads from the local database after the first frame, then
/// whenever the home month changes; saved, edited and deleted bills change
/// the shown list in memory. A synchronisation starts after the first load
/// when one is due, on F5 or the frame's refresh button (always), and when
/// the application returns to the foreground (when due); its success event
/// reloads the list when it moved bills.
class MainBillListForMobile final : public BasePage, public RangeBillListView, public HomeRefreshable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainBillListForMobile)

public:
    /// The name under which the frames build the list.
    static constexpr const char* kPageName = "MainBillListForMobile";

    /// The header items, by their codes.
    enum HeadItem
    {
        kLoginTips = 17,
        kMonthHeader = 18,
        kBudget = 19,
        kBaoXiao = 20,
        kEmpty = 21,
        kWelcome = 22,
        kWeekly = 23,
        kSyncEntry = 24,
    };

    /// The synchroniser as the list uses it; empty members use DataSyncerV2.
    struct SyncHooks
    {
        std::function<bool()> needAutoRefreshByTime{};
        std::function<QCoro::Task<bool>()> startSync{};
    };
    static SyncHooks& syncHooks();

    enum class BillChange
    {
        Add,
        Update,
        Remove,
    };
    /// Applies a bill event to the weekly card's loaded data; true when the
    /// data changed, false while none is loaded. Filled by the weekly card;
    /// without it nothing changes.
    using WeeklyStep = std::function<bool(BillChange change, const Bill& bill)>;
    static WeeklyStep& weeklyStep();

    /// Registers the list under its name for the frames.
    static void registerPage();

    /// The header items for the sign-in state and the shown list.
    static QList<int> headItems(bool signedIn, const HomePageDataList& data);
    /// When a tap on a day header presets the editor: two seconds after the
    /// day's latest bill, kept within that day.
    static QDateTime dayEditorTime(const BillGroupDay& group);

    MainBillListForMobile(Key key, QWidget* parent = nullptr);
    ~MainBillListForMobile() override;

    /// Loads the home month.
    QCoro::Task<void> refreshData();
    /// Loads, then synchronises when `forceSync` or when due.
    QCoro::Task<void> refreshDataAndStartSync(bool forceSync = false);
    QCoro::Task<void> startSync(bool forceSync = false);
    QCoro::Task<void> refreshFromHome(bool force) override;
    /// No display rows (also before the first load).
    bool isEmpty() const;

    void onGetData(std::shared_ptr<HomePageDataList> data) override;
    /// The application came back to the foreground.
    void onResume();
    /// A tap on a day header.
    void openDayEditor(const BillGroupDay& group);

    bool isLoaded() const { return m_loaded; }
    std::shared_ptr<const HomePageDataList> data() const { return m_data; }
    QList<int> shownItems() const { return m_items; }
    MonthBillListView* listView() const { return m_list; }
    ZVRefreshIndicator* refreshIndicator() const { return m_indicator; }
    PageLifecycleListener* lifecycleListener() const { return m_lifecycle; }
    /// Finished loads and started synchronisations (tests).
    int loads() const { return m_loads; }
    int syncs() const { return m_syncs; }

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* buildItem(int code);
    bool inThisMonth(const Bill& bill) const;
    bool isCurrentBook(const Bill& bill) const;
    void onBillAdd(const QVariant& value);
    void onBillEdit(const QVariant& value);
    void onBillDelete(const QVariant& value);
    void afterBillEvent(BillChange change, const Bill& bill);
    void changedByBillEvent();
    void refreshWidget(bool force = false);
    void refreshWeekly();
    void run(QCoro::Task<void> task);

    std::unique_ptr<RangeBillListPresenterImpl> m_presenter;
    std::shared_ptr<HomePageDataList> m_data;
    QList<int> m_items;
    MonthBillListView* m_list = nullptr;
    ZVRefreshIndicator* m_indicator = nullptr;
    PageLifecycleListener* m_lifecycle = nullptr;
    bool m_loaded = false;
    bool m_drawn = false;
    int m_loads = 0;
    int m_syncs = 0;
};

} // namespace zv
