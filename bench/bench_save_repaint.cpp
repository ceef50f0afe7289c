// What the user waits for after saving a bill on the desktop: the bill
// editor's save (save-and-add-another, so the editor stays open over the
// home) until the home frame behind it, showing the bill's month, has read
// the month again and the window is drawn with the new bill. The floor runs
// through the C API the reading statements the frame ran after the save,
// recorded on its connection.

#include "bench_save_repaint.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_presenter.h"
#include "ui/category/base_presenter.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/home/frames/home_page_for_pc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

const std::string kFamily = "save_to_repaint";

DateFilter november()
{
    return DateFilter::create(2026, 11);
}

/// The desktop home frame on November 2026 with the bill editor open over
/// it, its spending dated in that month.
class SaveOverHome final
{
public:
    explicit SaveOverHome(BenchBook* book)
    {
        const Book current = book->currentBook();
        HomeDashboards::registerPages();
        // The synchroniser is not asked and the budget card reads the local
        // budgets only: the bench measures the device's own work.
        HomePageForPC::syncHooks() = {[] { return false; }, [] {}};
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(november(), current));
        HomeState::instance().setHomeMonth(november());
        m_frame = std::make_unique<HomePageForPC>();
        m_frame->resize(1280, 800);
        m_frame->show();

        const QList<Category> categories = BasePresenter().loadList(current.bookid, 0);
        const DbResult<QList<Asset>> assets = AssetDao().listAll({}, {});
        if (categories.isEmpty() || !assets || assets.value().isEmpty())
            return;
        m_editor = std::make_unique<SubmitBillPageState>(SubmitBillArgs{});
        BillEditorState& entry = m_editor->entry();
        entry.setSelectBook(current);
        entry.changeAsset(0, assets.value().first());
        entry.setChooseCategory(current.bookid, 0, categories.first());
        entry.setDate(QDateTime(QDate(2026, 11, 20), QTime(12, 30)));
        m_presenter = std::make_unique<SubmitBillPresenter>(*m_editor, SubmitBillPresenter::View{});
        m_presenter->setPush([] {});
        m_ok = settle(0, nullptr);
    }
    ~SaveOverHome() { HomePageForPC::syncHooks() = {}; }
    SaveOverHome(const SaveOverHome&) = delete;
    SaveOverHome& operator=(const SaveOverHome&) = delete;

    bool ok() const { return m_ok; }

    /// The save, to the window drawn with the month read again.
    bool save()
    {
        const int loads = m_frame->loads();
        const std::shared_ptr<const HomePageDataList> before = HomeState::instance().homeData();
        m_editor->entry().setMoney(QStringLiteral("12.5"));
        if (!m_presenter->onSave(true))
            return false;
        if (!settle(loads, before.get()))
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
    /// Serves the event loop until the frame has loaded November again
    /// (another reading than `before`, after `loads` loads).
    bool settle(int loads, const HomePageDataList* before)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const auto data = HomeState::instance().homeData();
            if (m_frame->loads() > loads && data && data.get() != before &&
                data->filter.getValue() == november().getValue())
                break;
            if (waited.elapsed() > 30'000)
                return false;
            QCoreApplication::processEvents();
        }
        // What the loop has queued for the next frame runs before the drawing.
        QCoreApplication::processEvents();
        return true;
    }

    std::unique_ptr<HomePageForPC> m_frame;
    std::unique_ptr<SubmitBillPageState> m_editor;
    std::unique_ptr<SubmitBillPresenter> m_presenter;
    bool m_ok = false;
};

const QList<QByteArray>& saveStatements(BenchBook* book)
{
    return PageStatements::of(kFamily, [book] {
        SaveOverHome home(book);
        if (!home.ok() || !home.save())
            return;
        PageStatements::record(true);
        home.save();
        PageStatements::record(false);
    });
}

void saveRaw(benchmark::State& state, BenchBook* book)
{
    const QList<QByteArray>& statements = saveStatements(book);
    if (statements.isEmpty()) {
        state.SkipWithError("the save's statements were not recorded");
        return;
    }
    RawSqlite raw(book->path());
    loop(
        state, book, kFamily, true, [&] { return PageStatements::replay(raw, statements); }, "rows");
    state.counters["statements"] = double(statements.size());
}

void saveZv(benchmark::State& state, BenchBook* book)
{
    SaveOverHome home(book);
    if (!home.ok()) {
        state.SkipWithError("the home frame or the editor did not open");
        return;
    }
    const double total = timeActions(state, "the bill was not saved or not shown", [&] { return home.save(); });
    state.counters["rows"] = home.rows();
    finish(state, kFamily, book->bills(), total, false);
}

} // namespace

void registerSaveRepaintBenchmarks(BenchBook* book)
{
    add(kFamily + "/raw", book, saveRaw);
    add(kFamily + "/zv", book, saveZv);
}

} // namespace zv::bench
