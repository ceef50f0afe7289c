// 8. The desktop home frame on the home month: a new frame is shown, loads
// November 2026 of the current book into the home data and is drawn.
// 9. The phone month list on the same month: a new list is made
// (BasePage::create) and shown at a phone size, loads the month from the
// event loop after its first frame and draws its first screen; only the rows
// on that screen are built. Its floor runs the reading statements the list
// ran, recorded on its connection. The list has no month chooser of its own
// (the phone frame's title holds it), so there is no switch on it.
// 10. The desktop dashboards on the same month: a new dashboard column is
// shown beside the loaded home data and drawn once its category statistics
// are computed.

#include "bench_home.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "core/shared_functions.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "ui/bill/bill_list_model.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/home/dashboard/category_pie_chart_dashboard.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/frames/main_dash_board_page.h"
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/page_navigator.h"

#include <QCoreApplication>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

void homeFrameZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    if (current.bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    // The synchroniser is not asked: the bench measures the local load.
    HomePageForPC::syncHooks() = {[] { return false; }, [] {}};
    HomeState& home = HomeState::instance();
    home.setHomeMonth(DateFilter::create(2026, 11));
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<HomePageForPC> frame;
        const double t = timed([&] {
            frame = std::make_unique<HomePageForPC>();
            frame->resize(1280, 800);
            frame->show();
            // The first load runs from the event loop once the frame is shown;
            // a frame that never loads is told by its empty month below.
            serveUntil([&] { return frame->loads() > 0; });
            // Drawn: every child painted into one picture.
            (void)frame->grab();
        });
        const auto data = home.homeData();
        rows = data ? data->size() : -1;
        frame.reset();
        if (rows <= 0) {
            state.SkipWithError("the home month was not loaded");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    HomePageForPC::syncHooks() = {};
    state.counters["rows"] = rows;
    finish(state, "home_frame", book->bills(), total, false);
}

/// One phone month list as the user meets it: made, shown, its first load
/// run from the event loop after its first frame, and drawn. The list, and
/// the rows whose texts were built; null when the month did not load.
MainBillListForMobile* showPhoneList(std::unique_ptr<PageNavigator>& window)
{
    auto* list = BasePage::create<MainBillListForMobile>();
    window = std::make_unique<PageNavigator>(list);
    window->resize(400, 860);
    window->show();
    // The first load runs from the event loop once the list is drawn.
    if (!serveUntil([&] { return list->loads() > 0; }))
        return nullptr;
    (void)window->grab();
    return list->data() && list->data()->size() > 0 ? list : nullptr;
}

void usePhoneListHooks(bool on)
{
    if (on) {
        MainBillListForMobile::syncHooks() = {[] { return false; },
                                              []() -> QCoro::Task<bool> { co_return false; }};
        HomeState::instance().setHomeMonth(DateFilter::create(2026, 11));
    } else {
        MainBillListForMobile::syncHooks() = {};
    }
}

/// The reading statements of one list, from its making to its drawing,
/// recorded after a first list (as every timed one follows others).
const QList<QByteArray>& phoneListStatements(const BenchBook* book)
{
    return PageStatements::of("phone_month_list", book, [] {
        usePhoneListHooks(true);
        std::unique_ptr<PageNavigator> window;
        showPhoneList(window);
        window.reset();
        PageStatements::record(true);
        showPhoneList(window);
        PageStatements::record(false);
        window.reset();
        usePhoneListHooks(false);
    });
}

void monthListRaw(benchmark::State& state, BenchBook* book)
{
    // Signed in on the book's copy, as the page runs.
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    const QList<QByteArray>& statements = phoneListStatements(book);
    if (statements.isEmpty()) {
        state.SkipWithError("the list's statements were not recorded");
        return;
    }
    RawSqlite raw(book->path());
    loop(
        state, book, "phone_month_list", true, [&] { return PageStatements::replay(raw, statements); },
        "rows");
    state.counters["statements"] = double(statements.size());
}

void monthListZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    usePhoneListHooks(true);
    double total = 0;
    int rows = 0;
    int built = 0;
    for (auto _ : state) {
        std::unique_ptr<PageNavigator> window;
        MainBillListForMobile* list = nullptr;
        const double t = timed([&] { list = showPhoneList(window); });
        if (!list) {
            state.SkipWithError("the month was not loaded");
            return;
        }
        rows = list->data()->size();
        built = list->listView()->billModel().builtCount();
        window.reset();
        state.SetIterationTime(t);
        total += t;
    }
    usePhoneListHooks(false);
    state.counters["rows"] = rows;
    state.counters["built"] = built;
    finish(state, "phone_month_list", book->bills(), total, false);
}

void dashboardsZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    HomeDashboards::registerPages();
    // The budget card reads the local budgets only: its server stamp is fresh.
    recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(2026, 11), book->currentBook()));
    HomeState& home = HomeState::instance();
    const DateFilter month = DateFilter::create(2026, 11);
    home.setHomeMonth(month);
    // The month is loaded the way the desktop frame loads it; the dashboards
    // only read what it published.
    QWidget holder;
    home.watchHomeData(&holder);
    if (!HomePageDataLoader::loadData(home, month) || !home.homeData() || home.homeData()->isEmpty()) {
        home.unwatchHomeData(&holder);
        state.SkipWithError("the home month was not loaded");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        std::unique_ptr<MainDashBoardPage> page;
        bool drawn = false;
        const double t = timed([&] {
            page = std::make_unique<MainDashBoardPage>();
            page->resize(760, 1400);
            page->show();
            auto* pie = qobject_cast<CategoryPieChartDashBoard*>(
                page->card(QStringLiteral("CategoryPieChartDashBoard")));
            drawn = serveUntil([&] { return !pie || pie->status() != CategoryPieChartDashBoard::Status::Loading; });
            (void)page->grab();
        });
        page.reset();
        if (!drawn) {
            home.unwatchHomeData(&holder);
            state.SkipWithError("the category pie did not load");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    home.unwatchHomeData(&holder);
    finish(state, "home_dashboards", book->bills(), total, false);
}

} // namespace

void registerHomeBenchmarks(BenchBook* book)
{
    add("home_frame/zv", book, homeFrameZv);
    add("phone_month_list/raw", book, monthListRaw);
    add("phone_month_list/zv", book, monthListZv);
    add("home_dashboards/zv", book, dashboardsZv);
}

} // namespace zv::bench
