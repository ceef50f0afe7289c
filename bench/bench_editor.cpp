// The bill editor on the large book: its category grid and a spending save.

#include "bench_editor.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"

#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "ui/bill/category/choose_category_page.h"
#include "ui/bill/category/choose_category_row_widget.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_presenter.h"
#include "ui/category/base_presenter.h"
#include "ui/kit/sheet/lazy_widget_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

namespace zv::bench {

namespace {

/// A fetch is never due, so the grid shows the local tree only.
void markCategoriesFresh(qint64 bookId)
{
    recordExpire(KVKeys::getCategoryRefreshTime(bookId, 0));
    recordExpire(KVKeys::getCategoryRefreshTime(bookId, 1));
}

// The grid is shown once its first row is built and laid out in a window
// of the desktop size: the page reads the tree, chooses the first category,
// opens its band and builds the rows in view.
void categoryGrid(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    markCategoriesFresh(current.bookid);
    double total = 0;
    int cells = 0;
    // The editor opens in a running application: fonts, styles and pictures
    // are loaded once before the timed grids.
    bool warm = false;
    for (int i = 0; i < 2; ++i) {
        BillEditorState entry;
        entry.setSelectBook(current);
        QWidget host;
        host.resize(1280, 800);
        auto* layout = new QVBoxLayout(&host);
        auto* page = new ChooseCategoryPage(entry, 0, -1, {}, &host);
        layout->addWidget(page);
        host.show();
        QElapsedTimer guard;
        guard.start();
        while (!page->rowWidget(0) && guard.elapsed() < 5000)
            QCoreApplication::processEvents();
        warm = page->rowWidget(0) != nullptr;
    }
    if (!warm) {
        state.SkipWithError("the category grid showed no row");
        return;
    }
    for (auto _ : state) {
        BillEditorState entry;
        entry.setSelectBook(current);
        QWidget host;
        host.resize(1280, 800);
        auto* layout = new QVBoxLayout(&host);
        bool shown = false;
        const double t = timed([&] {
            auto* page = new ChooseCategoryPage(entry, 0, -1, {}, &host);
            layout->addWidget(page);
            host.show();
            QElapsedTimer guard;
            guard.start();
            // The rows in view are built from the event loop after the show.
            while (!page->rowWidget(0) && guard.elapsed() < 5000)
                QCoreApplication::processEvents();
            if (ChooseCategoryRowWidget* row = page->rowWidget(0)) {
                shown = true;
                cells = static_cast<int>(row->cells().size());
            }
        });
        if (!shown) {
            state.SkipWithError("the category grid showed no row");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["first_row_cells"] = cells;
    finish(state, "category_grid", book->bills(), total, false);
}

// One spending of the daily book saved with save-and-add-another, so the
// editor stays open: the checks, the bill written with its account's new
// balance in one transaction, the events; the push is left out.
void spendingSave(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    const QList<Category> categories = BasePresenter().loadList(current.bookid, 0);
    const DbResult<QList<Asset>> assets = AssetDao().listAll({}, {});
    if (categories.isEmpty() || !assets || assets.value().isEmpty()) {
        state.SkipWithError("the book has no category or account");
        return;
    }
    SubmitBillPageState editor(SubmitBillArgs{});
    BillEditorState& entry = editor.entry();
    entry.setSelectBook(current);
    entry.changeAsset(0, assets.value().first());
    entry.setChooseCategory(current.bookid, 0, categories.first());
    SubmitBillPresenter presenter(editor, SubmitBillPresenter::View{});
    presenter.setPush([] {});
    double total = 0;
    for (auto _ : state) {
        entry.setMoney(QStringLiteral("12.5"));
        bool saved = false;
        const double t = timed([&] { saved = presenter.onSave(true); });
        if (!saved) {
            state.SkipWithError("the spending was not saved");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    finish(state, "spending_save", book->bills(), total, false);
}

} // namespace

void registerEditorBenchmarks(BenchBook* book)
{
    add("category_grid/zv", book, categoryGrid);
    add("spending_save/zv", book, spendingSave);
}

} // namespace zv::bench
