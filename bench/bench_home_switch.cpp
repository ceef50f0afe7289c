// The desktop home's month switch as the user makes it: the home frame
// (1280 x 800, offscreen) shown on October 2026 of the current book, its
// dashboards loaded; the month chooser above the bill list opened (outside
// the timing); then November 2026 is clicked in it and the timing runs
// until the frame has loaded the month, its dashboards have computed it and
// the window is drawn into a picture. The floor runs the reading statements
// the frame ran for such a switch, recorded on its connection.

#include "bench_home_switch.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "core/shared_functions.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "ui/home/app_bar_chose_month_widget.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/home/dashboard/category_pie_chart_dashboard.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/frames/main_dash_board_page.h"
#include "ui/home/mainbilllist/calendar_data_dash_board.h"
#include "ui/home/mainbilllist/main_bill_list_for_pc.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/picker/zv_date_picker_item_widget.h"
#include "ui/kit/picker/zv_month_picker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTest>

#include <memory>

namespace zv::bench {

namespace {

const std::string kFamily = "home_month_switch";

DateFilter october()
{
    return DateFilter::create(2026, 10);
}

DateFilter november()
{
    return DateFilter::create(2026, 11);
}

/// The desktop home frame as the app shows it, on October 2026.
class SwitchFrame final
{
public:
    explicit SwitchFrame(BenchBook* book)
    {
        HomeDashboards::registerPages();
        // The synchroniser is not asked, and the budget card reads the local
        // budgets only (its server stamp is fresh): the bench measures the
        // local work.
        HomePageForPC::syncHooks() = {[] { return false; }, [] {}};
        for (const DateFilter& month : {october(), november()})
            recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(month, book->currentBook()));
        HomeState::instance().setHomeMonth(october());
        m_frame = std::make_unique<HomePageForPC>();
        m_frame->resize(1280, 800);
        m_frame->show();
        m_ok = settle(october());
    }
    ~SwitchFrame() { HomePageForPC::syncHooks() = {}; }
    SwitchFrame(const SwitchFrame&) = delete;
    SwitchFrame& operator=(const SwitchFrame&) = delete;

    bool ok() const { return m_ok; }
    HomePageForPC& frame() { return *m_frame; }

    /// Back on October (outside the timing), with the chooser opened on it;
    /// November's cell, or null.
    ZVDatePickerItemWidget* openChooser()
    {
        HomeState::instance().setHomeMonth(october());
        if (!settle(october()))
            return nullptr;
        auto* list = qobject_cast<MainBillListForPC*>(m_frame->billList());
        QWidget* chooser = list && list->calendar() ? list->calendar()->monthChooser() : nullptr;
        if (!chooser)
            return nullptr;
        QTest::mouseClick(chooser, Qt::LeftButton);
        ModalOverlay* sheet = ModalOverlay::topOf(chooser);
        auto* picker = sheet ? sheet->findChild<ZVMonthPicker*>() : nullptr;
        if (!picker || picker->monthCells().size() < 12)
            return nullptr;
        // The sheet is on the screen before the user clicks in it.
        QCoreApplication::processEvents();
        (void)m_frame->window()->grab();
        return picker->monthCells().at(10);
    }

    /// The user's click on November, to the painted window.
    bool pickNovember(ZVDatePickerItemWidget* cell)
    {
        QTest::mouseClick(cell, Qt::LeftButton);
        if (!settle(november()))
            return false;
        (void)m_frame->window()->grab();
        return true;
    }

    int rows() const
    {
        const auto data = HomeState::instance().homeData();
        return data ? int(data->size()) : -1;
    }

private:
    /// Serves the event loop until the frame shows `month` loaded and its
    /// dashboards have computed it.
    bool settle(const DateFilter& month)
    {
        QElapsedTimer waited;
        waited.start();
        while (!loaded(month)) {
            if (waited.elapsed() > 30'000)
                return false;
            QCoreApplication::processEvents();
        }
        // What the loop has queued for the next frame (layouts, deferred
        // rebuilds) runs before the drawing, as on screen.
        QCoreApplication::processEvents();
        return true;
    }

    bool loaded(const DateFilter& month) const
    {
        const auto data = HomeState::instance().homeData();
        if (m_frame->loads() == 0 || !data || data->filter.getValue() != month.getValue())
            return false;
        MainDashBoardPage* dashboard = m_frame->dashboard();
        auto* pie = dashboard ? qobject_cast<CategoryPieChartDashBoard*>(
                                    dashboard->card(QStringLiteral("CategoryPieChartDashBoard")))
                              : nullptr;
        return !pie || pie->status() != CategoryPieChartDashBoard::Status::Loading;
    }

    std::unique_ptr<HomePageForPC> m_frame;
    bool m_ok = false;
};

/// The reading statements of one switch, recorded on a frame of its own
/// after a first switch (as every timed switch follows others).
const QList<QByteArray>& switchStatements(BenchBook* book)
{
    return PageStatements::of(kFamily, book, [book] {
        SwitchFrame frame(book);
        if (!frame.ok())
            return;
        if (ZVDatePickerItemWidget* cell = frame.openChooser())
            frame.pickNovember(cell);
        ZVDatePickerItemWidget* cell = frame.openChooser();
        if (!cell)
            return;
        // Recorded: only the pick.
        PageStatements::record(true);
        frame.pickNovember(cell);
        PageStatements::record(false);
    });
}

void homeSwitchRaw(benchmark::State& state, BenchBook* book)
{
    // Signed in on the book's copy, as the page runs.
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    const QList<QByteArray>& statements = switchStatements(book);
    if (statements.isEmpty()) {
        state.SkipWithError("the switch's statements were not recorded");
        return;
    }
    RawSqlite raw(book->path());
    loop(
        state, book, kFamily, true, [&] { return PageStatements::replay(raw, statements); }, "rows");
    state.counters["statements"] = double(statements.size());
}

void homeSwitchZv(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return;
    }
    SwitchFrame frame(book);
    if (!frame.ok()) {
        state.SkipWithError("the home frame did not load October");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        ZVDatePickerItemWidget* cell = frame.openChooser();
        if (!cell) {
            state.SkipWithError("the month chooser did not open");
            return;
        }
        bool ok = false;
        const double t = timed([&] { ok = frame.pickNovember(cell); });
        if (!ok) {
            state.SkipWithError("November was not shown");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["rows"] = frame.rows();
    finish(state, kFamily, book->bills(), total, false);
}

} // namespace

void registerHomeSwitchBenchmarks(BenchBook* book)
{
    add(kFamily + "/raw", book, homeSwitchRaw);
    add(kFamily + "/zv", book, homeSwitchZv);
}

} // namespace zv::bench
