/*
 * Keeps the home month's list in step with the database, the bill events and the synchroniser.
 * Loads go through the presenter and come back in onGetData(), which swaps m_data and calls
 * rebuild(); bill events patch m_data in place and rebuild from it without a load. rebuild() is
 * the one place that turns m_data and the sign-in state into header widgets and rows. Until
 * m_loaded is set, events may change m_data but do not redraw the list. initState() must run
 * before a load, since it creates the presenter.
 */
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"

#include "core/event_bus.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/home_page_data_list.h"
#include "model/book_config.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/frames/bao_xiao_entry_widget.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/home/home_month.h"
#include "ui/home/mainbilllist/main_bill_list_empty_widget.h"
#include "ui/home/mainbilllist/main_bill_list_top_header_mobile.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/home/mainbilllist/range_bill_list_presenter_impl.h"
#include "ui/kit/page_lifecycle_listener.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/account/login_tips_row.h"
#include "ui/account/login_tips_widget.h"
#include "ui/namedpages/named_pages.h"
#include "ui/sync/sync_entry_widget.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace zv {

namespace {

constexpr const char* kBudgetCard = "BudgetEntryForMobile";
constexpr const char* kWeeklyCard = "WeeklyEntryWidget";

// The exact type check matters: value<Bill>() returns a default Bill when it cannot convert, and
// the handlers would then treat that as a real one.
std::optional<Bill> billOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<Bill>())
        return std::nullopt;
    return value.value<Bill>();
}

/// A card whose screen is not made yet takes no room; a registered one shows.
QWidget* placeOf(const char* name)
{
    const QString page = QString::fromLatin1(name);
    if (NamedPages::hasBuilder(page))
        return NamedPages::build(page);
    // The zero-height widget carries the card's name, so it can still be found among the header
    // items.
    auto* place = new QWidget;
    place->setObjectName(page);
    place->setFixedHeight(0);
    return place;
}

} // namespace

// One set of hooks for all lists, created at first use. The reference is writable, and startSync()
// reads it at each call.
MainBillListForMobile::SyncHooks& MainBillListForMobile::syncHooks()
{
    static SyncHooks hooks;
    return hooks;
}

MainBillListForMobile::WeeklyStep& MainBillListForMobile::weeklyStep()
{
    static WeeklyStep step;
    return step;
}

void MainBillListForMobile::registerPage()
{
    NamedPages::setBuilder(PageNames::kMainBillListForMobile,
                           [](const QVariantMap&) { return BasePage::create<MainBillListForMobile>(); });
}

// The order of the codes is the order on screen. Signed in, without rows or reimbursements, the
// result is kMonthHeader, kSyncEntry, kBudget, kEmpty; signed out without rows it is kWelcome
// alone.
QList<int> MainBillListForMobile::headItems(bool signedIn, const HomePageDataList& data)
{
    const bool hasRows = !data.isEmpty();
    if (!signedIn && !hasRows)
        return {kWelcome};
    QList<int> items{kMonthHeader, signedIn ? kSyncEntry : kLoginTips, kBudget};
    if (hasRows)
        items << kWeekly;
    if (data.list && data.list->stat.baoxiaoWithRefund > 0)
        items << kBaoXiao;
    if (!hasRows)
        items << kEmpty;
    return items;
}

// A latest bill at 18:30:10 presets 18:30:12. One at 23:59:58 would give 00:00:00 of the next day,
// so 23:59:59 is used instead.
QDateTime MainBillListForMobile::dayEditorTime(const BillGroupDay& group)
{
    const QDateTime latest = QDateTime::fromSecsSinceEpoch(group.time);
    const QDateTime preset = latest.addSecs(2);
    // A bill at the day's last seconds must not date the new one tomorrow
    // (or in the next month).
    if (preset.date() != latest.date())
        return QDateTime(latest.date(), QTime(23, 59, 59));
    return preset;
}

MainBillListForMobile::MainBillListForMobile(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QString::fromLatin1(kPageName));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // An empty list rather than null: bill events can arrive before the first load and dereference
    // m_data unchecked. onGetData() keeps this rule by refusing null.
    m_data = std::make_shared<HomePageDataList>(DateFilter::newMonthFilter());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 0);
    m_list = new MonthBillListView(false);
    m_list->setObjectName(QStringLiteral("MonthBillListView"));
    m_list->setGroupHeaderStyle(true, 12);
    m_list->setOnGroupClick([this](const AbsBillGroup& group) {
        if (const auto* day = dynamic_cast<const BillGroupDay*>(&group))
            openDayEditor(*day);
    });
    // The callback outlives no one by itself, so it checks that the list still exists when a
    // refresh begins. A refresh asked for by hand passes true and skips the due check.
    QPointer<MainBillListForMobile> self(this);
    m_indicator = new ZVRefreshIndicator(m_list, [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refreshDataAndStartSync(true);
    });
    column->addWidget(m_indicator);
    setProperty("isEmpty", true);
}

// The presenter was given this object as its view, so it is detached while the members still
// exist. It is null when initState() never ran.
MainBillListForMobile::~MainBillListForMobile()
{
    if (m_presenter)
        m_presenter->detachView();
}

void MainBillListForMobile::initState()
{
    m_presenter = std::make_unique<RangeBillListPresenterImpl>(this);
    m_lifecycle = new PageLifecycleListener(nullptr, [this](qint64) { onResume(); }, this);
    // The month listener counts only once the first list is shown.
    connect(&HomeState::instance(), &HomeState::homeMonthChanged, this, [this] {
        if (m_loaded)
            run(refreshData());
    });
}

// Bill events patch the list in memory, category events reload it, and account changes reload it
// and synchronise when due. The handlers only start the coroutines through run() and do not wait
// for them.
BasePage::EventHandlers MainBillListForMobile::initEventBus()
{
    const auto reload = [this](const QVariant&) { run(refreshData()); };
    return {
        {QStringLiteral("bill.add"), [this](const QVariant& v) { onBillAdd(v); }},
        {QStringLiteral("bill.edit"), [this](const QVariant& v) { onBillEdit(v); }},
        {QStringLiteral("bill.delete"), [this](const QVariant& v) { onBillDelete(v); }},
        {QStringLiteral("account.change"),
         [this](const QVariant&) {
             run(refreshDataAndStartSync());
             refreshWeekly();
             refreshWidget(true);
         }},
        {QStringLiteral("category.delete"), reload},
        {QStringLiteral("category.update"), reload},
        {QStringLiteral("bill.main_refresh_local"),
         [this](const QVariant&) {
             run(refreshData());
             refreshWeekly();
         }},
        {QStringLiteral("bill.main_refresh_ui"),
         [this](const QVariant&) {
             // Redraws from m_data without reading the database. Before the first load that would
             // show the empty view for a month not yet read.
             if (m_loaded)
                 rebuild();
         }},
        {QStringLiteral("bill.on_sync_success"),
         [this](const QVariant& value) {
             // The first argument is the number that decides: with no arguments, or with 0, the
             // list stays as it is.
             const QVariantList args = value.toList();
             const int count = args.isEmpty() ? 0 : args.first().toInt();
             if (count > 0)
                 run(refreshData());
         }},
        {QStringLiteral("book.switch"),
         [this](const QVariant&) {
             resetMonth(HomeState::instance());
             refreshWeekly();
             refreshWidget(true);
         }},
        {QStringLiteral("book.rangechanged"),
         [this](const QVariant&) {
             resetMonth(HomeState::instance());
             refreshWidget(true);
         }},
    };
}

void MainBillListForMobile::paintEvent(QPaintEvent* event)
{
    BasePage::paintEvent(event);
    if (m_drawn)
        return;
    // Set before the timer starts, so further paints cannot queue a second first load. The timer
    // has this as its context and is dropped if the list is destroyed before it fires.
    m_drawn = true;
    // The first load follows the first frame, so a list that is made and
    // never shown reads nothing.
    QTimer::singleShot(0, this, [this] { run(refreshDataAndStartSync()); });
}

void MainBillListForMobile::run(QCoro::Task<void> task)
{
    startTask(std::move(task));
}

// The rows are not returned here; they arrive through onGetData(). The month is read when the call
// starts, so it may have changed by the time the load ends.
QCoro::Task<void> MainBillListForMobile::refreshData()
{
    if (m_presenter)
        co_await m_presenter->loadData(HomeState::instance().homeMonth());
}

QCoro::Task<void> MainBillListForMobile::refreshDataAndStartSync(bool forceSync)
{
    QPointer<MainBillListForMobile> self(this);
    co_await refreshData();
    // The list can be destroyed while the load is suspended; going on to startSync() would then
    // touch freed members.
    if (!self)
        co_return;
    co_await startSync(forceSync);
}

// Forced calls skip the due check, so coming back to the foreground may do nothing while F5 goes
// on. A startSync hook replaces both syncer calls and is not told which was meant.
QCoro::Task<void> MainBillListForMobile::startSync(bool forceSync)
{
    const SyncHooks& hooks = syncHooks();
    if (!forceSync) {
        const bool due = hooks.needAutoRefreshByTime ? hooks.needAutoRefreshByTime()
                                                     : DataSyncerV2::instance().needAutoRefreshByTime();
        if (!due)
            co_return;
    }
    // Counted before the syncer is asked, so a start that it refuses counts too.
    ++m_syncs;
    // Unasked, the syncer refuses while nobody is signed in, while a run is
    // going and just after the last start. Asked for, it runs now or right
    // after the run that goes on, which may have passed a bill saved
    // meanwhile. Its success event brings the reload.
    if (hooks.startSync)
        co_await hooks.startSync();
    else if (forceSync)
        co_await DataSyncerV2::instance().startSyncNow();
    else
        co_await DataSyncerV2::instance().startSync();
}

// The flag is ignored: a refresh from the frame is always forced.
QCoro::Task<void> MainBillListForMobile::refreshFromHome(bool)
{
    co_await refreshDataAndStartSync(true);
}

void MainBillListForMobile::onResume()
{
    run(startSync());
}

bool MainBillListForMobile::isEmpty() const
{
    return !m_data || m_data->isEmpty();
}

void MainBillListForMobile::onGetData(std::shared_ptr<HomePageDataList> data)
{
    if (!data)
        return;
    // A load of a month the user has already left gives way to the later one.
    if (!HomePageDataLoader::samePeriod(data->filter, HomeState::instance().homeMonth()))
        return;
    // Reached only by a load of the current home month, so a dropped one neither counts nor lets
    // events redraw the list.
    ++m_loads;
    m_loaded = true;
    m_data = std::move(data);
    rebuild();
}

// Makes all header widgets anew on each call, so a pointer to an earlier one must not be kept
// across it. The isEmpty property is updated last to match what is shown.
void MainBillListForMobile::rebuild()
{
    m_items = headItems(AccountManager::instance().isLogin(), *m_data);
    QList<QWidget*> widgets;
    for (int code : std::as_const(m_items))
        widgets << buildItem(code);
    // The data may hold no list at all, which shows as no rows.
    m_list->setContent(widgets, m_data->list ? m_data->list->rows : QList<BillListRow>{}, true);
    setProperty("isEmpty", isEmpty());
}

QWidget* MainBillListForMobile::buildItem(int code)
{
    switch (code) {
    case kWelcome:
        return new LoginTipsWidget;
    case kMonthHeader:
        return new MainBillListTopHeaderMobile(m_data);
    case kLoginTips:
        return buildLoginTips();
    case kSyncEntry:
        return new SyncEntryWidget;
    case kBudget:
        return placeOf(kBudgetCard);
    case kWeekly:
        return placeOf(kWeeklyCard);
    // Relies on headItems(), which gives this code only when the list is present; with another
    // source of codes the pointer would need a check.
    case kBaoXiao:
        return new BaoXiaoEntryWidget(m_data->list->stat.totalBaoXiao, m_data->list->stat.notBaoXiao);
    case kEmpty:
        return new MainBillListEmptyWidget;
    // An unknown code still yields a widget, so the widgets keep matching m_items one to one.
    default:
        break;
    }
    return new QWidget;
}

void MainBillListForMobile::openDayEditor(const BillGroupDay& group)
{
    SubmitBillPage::open(this, dayEditorTime(group), std::nullopt, std::nullopt, 0);
}

// The bounds come from the current book's config as well as the home month, and both ends count as
// inside.
bool MainBillListForMobile::inThisMonth(const Bill& bill) const
{
    const auto range = BookConfig::getTimeRangeByDateFilter(HomeState::instance().homeMonth(),
                                                            BookManager::instance().currentBook().config);
    return range[0] <= bill.time && bill.time <= range[1];
}

bool MainBillListForMobile::isCurrentBook(const Bill& bill) const
{
    return bill.bookId == BookManager::instance().getCurrentBookId();
}

// A bill of another month or book leaves the list alone but still reaches afterBillEvent(),
// because the weekly step and the budget refresh do not depend on the shown month.
void MainBillListForMobile::onBillAdd(const QVariant& value)
{
    const auto bill = billOf(value);
    if (!bill)
        return;
    if (inThisMonth(*bill) && isCurrentBook(*bill)) {
        m_data->insert(*bill);
        changedByBillEvent();
    }
    afterBillEvent(BillChange::Add, *bill);
}

void MainBillListForMobile::onBillEdit(const QVariant& value)
{
    const auto bill = billOf(value);
    if (!bill)
        return;
    // Judged by the edited bill. If its date moved out of the month, a listed bill is removed; if
    // it moved in, it is inserted; if it stayed, it is replaced. A bill neither listed nor
    // belonging causes no redraw.
    const bool belongs = inThisMonth(*bill) && isCurrentBook(*bill);
    bool changed = false;
    if (m_data->contains(*bill)) {
        changed = belongs ? m_data->replace(*bill) : m_data->remove(*bill);
    } else if (belongs) {
        m_data->insert(*bill);
        changed = true;
    }
    if (changed)
        changedByBillEvent();
    afterBillEvent(BillChange::Update, *bill);
}

void MainBillListForMobile::onBillDelete(const QVariant& value)
{
    const auto bill = billOf(value);
    if (!bill)
        return;
    // remove() reports whether something went, so deleting a bill that is not listed skips the
    // redraw.
    if (inThisMonth(*bill) && m_data->remove(*bill))
        changedByBillEvent();
    afterBillEvent(BillChange::Remove, *bill);
}

void MainBillListForMobile::changedByBillEvent()
{
    // Blank until the first load: the load shows the list.
    if (m_loaded)
        rebuild();
    // Runs even before the first load; only the redraw waits for m_loaded.
    refreshWidget();
}

void MainBillListForMobile::afterBillEvent(BillChange change, const Bill& bill)
{
    HomeState& state = HomeState::instance();
    // The step is tested first because calling an empty std::function throws. The weekly card
    // refreshes only when the step reports a change, while the budget refresh below follows each
    // bill event.
    if (weeklyStep() && weeklyStep()(change, bill))
        refreshWeekly();
    state.bumpHomeBudgetRefresh();
}

void MainBillListForMobile::refreshWidget(bool force)
{
    if (m_presenter)
        m_presenter->refreshWidget(HomeState::instance().homeMonth(), force);
}

void MainBillListForMobile::refreshWeekly()
{
    HomeState::instance().refreshWeekly();
}

QAbstractScrollArea* MainBillListForMobile::primaryScrollArea() const
{
    return m_list;
}

} // namespace zv
