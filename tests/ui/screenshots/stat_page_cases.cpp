/*
 * Takes the statistics page in three states: an empty period, last year full of bills, and the
 * same year as shown in the desktop pane. The builders reset the account, save sample bills where
 * needed, host the page and attach a StatPageReset to the window; a second function then waits
 * until the page has loaded. Bills are saved after the account reset because they carry the
 * current user id, and before the page is built so that its first load can find them.
 */
#include "core/clock.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/namedpages/named_pages.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

constexpr qint64 kStatFirstId = 47001;
// Twelve months times three kinds; saving and deleting both use this count. From 38 bills on, kind
// would reach 3 in February and the day 3 + 3 * 9 = 30, which that month doesn't have.
constexpr int kStatBills = 36;
constexpr qint64 kStatFirstCategory = 47101;

/// Removes the case's bills and categories when the case's window goes.
class StatPageReset final : public QObject
{
public:
    explicit StatPageReset(QObject* window) : QObject(window) {}
    ~StatPageReset() override
    {
        QList<qint64> ids;
        for (qint64 id = kStatFirstId; id < kStatFirstId + kStatBills; ++id)
            ids << id;
        (void)BillDao::deleteByIds(ids);
    }
};

/// A year of spending over four categories, a salary each month, a transfer
/// with a fee: enough for the grid's further cells and the period table.
void saveYearBills(int year)
{
    const QStringList names{QStringLiteral("Food"), QStringLiteral("Rent"), QStringLiteral("Transport"),
                            QStringLiteral("Salary")};
    QList<std::shared_ptr<Category>> categories;
    for (int i = 0; i < names.size(); ++i) {
        auto c = std::make_shared<Category>(names[i], i == 3 ? 1 : 0);
        c->id = kStatFirstCategory + i;
        c->level = 1;
        c->userid = AccountManager::instance().userId();
        c->bookId = Book::kDefaultBookId;
        (void)CategoryDao().insertOrReplace(*c);
        categories << c;
    }
    QList<Bill> bills;
    for (int i = 0; i < kStatBills; ++i) {
        Bill b;
        b.id = kStatFirstId + i;
        const int month = i % 12 + 1;
        const int kind = i / 12; // 0 food, 1 rent or salary, 2 transport
        // Kind 1 alternates: even months are Salary, odd months Rent. The year thus holds 12 food,
        // 12 transport, 6 rent and 6 salary bills.
        const bool income = kind == 1 && month % 2 == 0;
        const auto& category = income ? categories[3] : categories[kind == 1 ? 1 : (kind == 0 ? 0 : 2)];
        b.type = income ? Bill::kIncome : Bill::kSpend;
        // For March: food 35.5 + 51 = 86.5, rent 2400, transport 86.5 + 6 = 92.5. April's salary
        // is 8840.
        b.money = income ? 8800 + 10 * month : (kind == 1 ? 2400 : 35.5 + 17 * month + kind * 3);
        b.category = category;
        b.cateid = category->id;
        b.bookId = Book::kDefaultBookId;
        b.userid = AccountManager::instance().userId();
        b.status = Bill::kStatusSynced;
        b.time = QDateTime(QDate(year, month, 3 + kind * 9), QTime(12, 30)).toSecsSinceEpoch();
        bills << b;
    }
    (void)BillDao().saveAll(bills);
}

std::unique_ptr<QWidget> pushed(std::optional<DateFilter> period, bool withBills)
{
    AccountManager::instance().resetForTest();
    const int year = Clock::instance().now().date().year() - 1;
    if (withBills)
        saveYearBills(year);
    // Year 0 stands for last year: withYear() passes it because the year is worked out only here.
    // A clock in 2024 gives 2023, and nullopt goes on to the page unchanged.
    if (period && period->year == 0)
        period = DateFilter::newYearFilter(year);
    // A page below, so the pushed page shows its back button.
    auto window = hostPage(new QWidget);
    hostNavigator(window.get())->push(BasePage::create<BillStatPage>(period));
    new StatPageReset(window.get());
    return window;
}

std::unique_ptr<QWidget> emptyMonth(const ScreenshotContext&)
{
    return pushed(std::nullopt, false);
}

std::unique_ptr<QWidget> withYear(const ScreenshotContext&)
{
    return pushed(DateFilter::newYearFilter(0), true);
}

/// The statistics as the desktop's right pane shows them: no back button.
std::unique_ptr<QWidget> inPane(const ScreenshotContext&)
{
    AccountManager::instance().resetForTest();
    const int year = Clock::instance().now().date().year() - 1;
    saveYearBills(year);
    // The page is built by name below, so its name has to be registered first.
    BillStatPage::registerPages();
    auto* host = new QWidget;
    host->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    QWidget* page = NamedPages::build(PageNames::kBillStat, {});
    row->addWidget(page);
    auto window = hostPage(host);
    new StatPageReset(window.get());
    return window;
}

void waitLoaded(QWidget* window, const ScreenshotContext&)
{
    QTRY_VERIFY(window->findChild<BillStatPage*>());
    auto* page = window->findChild<BillStatPage*>();
    // The empty case waits for this too, so the count can't be the number of bills; paneYear()
    // relies on it growing with a reload.
    QTRY_VERIFY(page->state().dataCount() >= 1);
    QTest::qWait(80);
}

void paneYear(QWidget* window, const ScreenshotContext& context)
{
    waitLoaded(window, context);
    auto* page = window->findChild<BillStatPage*>();
    // Read before the filter changes: the wait below needs a higher count, which tells the reload
    // from the first load.
    const int count = page->state().dataCount();
    page->state().selection().setDateFilter(DateFilter::newYearFilter(Clock::instance().now().date().year() - 1));
    page->state().selection().bumpRefresh();
    QTRY_VERIFY(page->state().dataCount() > count);
    QTest::qWait(80);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("stat_page_empty"), emptyMonth, waitLoaded});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_page_year"), withYear, waitLoaded});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_page_pane_year"), inPane, paneYear});
