/*
 * Draws the statistics page of a single category, member or asset, and the bill sheets opened from
 * statistics. saveBills fills the database with one fixed set of bills for 2026, which the page
 * and most sheets then load by themselves; the sub-category sheet gets its figures directly. The
 * bills are saved while the window is built, before a page is pushed or a sheet opened, and a
 * SingleStatReset owned by the window deletes them at the end. The steps after showing wait for
 * loading to finish, then a little longer for drawing.
 */
#include "core/clock.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "model/filter/book_filter.h"
#include "model/stat/category_stat.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/kit/show_sheet.h"
#include "ui/statistics/sheets/bill_list_by_asset.h"
#include "ui/statistics/sheets/bill_list_by_category_sheet.h"
#include "ui/statistics/sheets/bill_list_by_day.h"
#include "ui/statistics/sheets/bill_list_by_member_sheet.h"
#include "ui/statistics/sheets/sub_cate_stat_list_sheet.h"
#include "ui/statistics/single/single_stat_page.h"
#include "ui/statistics/single/single_stat_state.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// The bills take the ids 53001 to 53040. saveBills and SingleStatReset both count through this
// range, so changing these two constants keeps them in step.
constexpr qint64 kFirstBill = 53001;
constexpr int kBills = 40;
constexpr qint64 kFood = 53101;
constexpr qint64 kSnacks = 53102;
constexpr qint64 kSalary = 53103;
constexpr qint64 kAccount = 53201;

/// Removes the case's bills and categories when the case's window goes.
class SingleStatReset final : public QObject
{
public:
    explicit SingleStatReset(QObject* window) : QObject(window) {}
    ~SingleStatReset() override
    {
        QList<qint64> ids;
        for (qint64 id = kFirstBill; id < kFirstBill + kBills; ++id)
            ids << id;
        (void)BillDao::deleteByIds(ids);
    }
};

// Read from the account at each call, so rows written after a reset belong to the signed-out user.
QString me()
{
    return AccountManager::instance().userId();
}

Category category(qint64 id, const QString& name, int type, qint64 parent = -1)
{
    Category c(name, type);
    c.id = id;
    // A parent of -1 marks a top-level category, level 1; with a real parent id it is level 2, as
    // for Snacks under Food.
    c.level = parent == -1 ? 1 : 2;
    c.parentid = parent;
    c.userid = me();
    c.bookId = Book::kDefaultBookId;
    return c;
}

Category food()
{
    return category(kFood, QStringLiteral("Food"), Category::kTypeSpend);
}

// The wallet is only built in memory and never saved here; the bills are tied to it through the id
// kAccount.
Asset account()
{
    Asset a;
    a.assetId = kAccount;
    a.name = QStringLiteral("Wallet");
    a.createtime = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).toSecsSinceEpoch();
    a.extra = AssetExtra();
    a.extra->initmoney = 500;
    return a;
}

/// A year of meals and snacks, a salary each second month, and December's
/// bills on the wallet.
void saveBills(QObject* window)
{
    // Comes first because me() supplies the owner of the categories and bills below. The
    // categories have fixed ids, so a later case replaces these rows instead of adding more.
    AccountManager::instance().resetForTest();
    (void)CategoryDao().insertOrReplace(food());
    (void)CategoryDao().insertOrReplace(category(kSnacks, QStringLiteral("Snacks"), 0, kFood));
    (void)CategoryDao().insertOrReplace(category(kSalary, QStringLiteral("Salary"), Category::kTypeIncome));
    const QStringList remarks{QStringLiteral("Lunch"), QStringLiteral("Noodles"), QStringLiteral("Bakery"),
                              QStringLiteral("Market")};
    QList<Bill> bills;
    for (int i = 0; i < kBills; ++i) {
        Bill b;
        b.id = kFirstBill + i;
        // The first 24 bills go through the year twice, on day 3 and then on day 12: bill 2 is on
        // 3 March and bill 14 on 12 March. Bills 24 to 39 fill 1 to 16 December, which gives that
        // month 18 bills in all.
        const int month = i < 24 ? i % 12 + 1 : 12;
        const int day = i < 24 ? 3 + (i / 12) * 9 : 1 + (i - 24);
        // True for bills 5 and 17 only, which fall on 3 and 12 June. Without the second condition
        // bill 29, in December, would be a salary too.
        const bool salary = i % 12 == 5 && i < 24;
        b.type = salary ? Bill::kIncome : Bill::kSpend;
        // Each third bill goes to Snacks, a child of Food, so the Food page has bills of its own
        // and of a sub-category.
        b.cateid = salary ? kSalary : (i % 3 == 0 ? kSnacks : kFood);
        // Spending varies without being random, so the pictures stay the same: bill 8 costs 12.5 +
        // 56 = 68.5, and bill 9 wraps round to 12.5 + 3 = 15.5.
        b.money = salary ? 8800 : 12.5 + (i * 7) % 60;
        b.bookId = Book::kDefaultBookId;
        b.userid = me();
        b.status = Bill::kStatusSynced;
        // Every bill carries the wallet's id, the earlier months' bills included.
        b.assetid = kAccount;
        b.remark = remarks[i % remarks.size()];
        b.time = QDateTime(QDate(2026, month, qMin(day, 28)), QTime(12, 0)).toSecsSinceEpoch();
        bills << b;
    }
    (void)BillDao().saveAll(bills);
    new SingleStatReset(window);
}

std::unique_ptr<QWidget> page(const SingleStatItem& item)
{
    // The window has to exist before saveBills, which hangs the clean-up on it, and the bills have
    // to be stored before the page is pushed and starts to load.
    auto window = hostPage(new QWidget);
    saveBills(window.get());
    hostNavigator(window.get())->push(BasePage::create<SingleStatPage>(item));
    return window;
}

// Null means only that the window holds no such page. If the data does not come within 2 seconds,
// the page is returned all the same.
SingleStatPage* waitPage(QWidget* window)
{
    SingleStatPage* p = window->findChild<SingleStatPage*>();
    if (!p)
        return nullptr;
    QTest::qWaitFor([p] { return p->state().hasData(); }, 2000);
    return p;
}

void shown(QWidget* window, const ScreenshotContext&)
{
    waitPage(window);
    QTest::qWait(80);
}

void month(QWidget* window, const ScreenshotContext&)
{
    SingleStatPage* p = waitPage(window);
    if (!p)
        return;
    // Set after the first load has been waited for. The shown date follows the chosen period with
    // a delay, so the next line waits until it is a month.
    p->state().setPeriod(DateFilter::create(2026, 12));
    QTRY_VERIFY(p->state().shownDate().isMonthFilter());
    QTest::qWait(80);
}

void dropDown(QWidget* window, const ScreenshotContext&)
{
    SingleStatPage* p = waitPage(window);
    if (!p)
        return;
    p->setDatePanelVisible(true);
    // Waits for the panel's whole slide and 120 ms more, so the picture does not catch it halfway.
    QTest::qWait(SingleStatPage::kPanelMs + 120);
}

std::unique_ptr<QWidget> categoryPage(const ScreenshotContext&)
{
    return page(SingleStatItem::ofCategory(food()));
}

std::unique_ptr<QWidget> memberPage(const ScreenshotContext&)
{
    return page(SingleStatItem::ofMember(BookMember(Book::kDefaultBookId, me(), QStringLiteral("Alex"))));
}

std::unique_ptr<QWidget> assetPage(const ScreenshotContext&)
{
    return page(SingleStatItem::ofAsset(account()));
}

std::unique_ptr<QWidget> backdrop(const ScreenshotContext& context)
{
    auto window = hostBackdrop(context);
    saveBills(window.get());
    return window;
}

// The search is repeated on each try, since the sheet may not exist at first; the left side of &&
// keeps isLoading() from being called on null. Being a template, it serves the different sheet
// classes, provided they have isLoading().
template <class Sheet> void waitSheet(QWidget* window)
{
    QTRY_VERIFY(window->findChild<Sheet*>() && !window->findChild<Sheet*>()->isLoading());
    QTest::qWait(80);
}

void categorySheet(QWidget* window, const ScreenshotContext&)
{
    // openSheet is given a function that makes the sheet. It captures nothing, so the filter and
    // category are built inside it and no local of this step has to outlive the call.
    openSheet(hostTop(window), [](QWidget*) {
        return BasePage::create<BillListByCategorySheet>(BillListByCategorySheet::titleFor(food()),
                                                         DateFilter::newYearFilter(2026), std::nullopt,
                                                         food(), true);
    });
    waitSheet<BillListByCategorySheet>(window);
}

void daySheet(QWidget* window, const ScreenshotContext&)
{
    openSheet(hostTop(window), [](QWidget*) {
        DateFilter day;
        // Exactly one stored bill falls on this day: bill 2, Food, 12.5 + 14 = 26.5.
        day.setSingleDayFilter(QDateTime(QDate(2026, 3, 3), QTime(12, 0)).toSecsSinceEpoch());
        return BasePage::create<BillListByDay>(S::bill_list_title(), day,
                                               BookFilter(Book(Book::kDefaultBookId, me())));
    });
    waitSheet<BillListByDay>(window);
}

void memberSheet(QWidget* window, const ScreenshotContext&)
{
    openSheet(hostTop(window), [](QWidget*) {
        return BasePage::create<BillListByMemberSheet>(
            QStringLiteral("Alex") + S::member_stat_list_prefix(), DateFilter::create(2026, 12),
            BookFilter(Book(Book::kDefaultBookId, me())),
            BookMember(Book::kDefaultBookId, me(), QStringLiteral("Alex")));
    });
    waitSheet<BillListByMemberSheet>(window);
}

void assetSheet(QWidget* window, const ScreenshotContext&)
{
    openSheet(hostTop(window), [](QWidget*) {
        return BasePage::create<BillListByAsset>(QStringLiteral("12/2026"), DateFilter::create(2026, 12),
                                                 account(), true);
    });
    waitSheet<BillListByAsset>(window);
}

void subCategorySheet(QWidget* window, const ScreenshotContext&)
{
    openSheet(hostTop(window), [](QWidget*) {
        CategoryStat parent(std::make_shared<const Category>(food()));
        // The figures add up by hand: 320 of Food's own, 180 for Snacks and 80 for Tea make the
        // 580 below. Whoever changes one has to change the total too.
        parent.selfValue = 320;
        parent.stat.addPureSpend(580);
        CategoryStat snacks(
            std::make_shared<const Category>(category(kSnacks, QStringLiteral("Snacks"), 0, kFood)));
        snacks.stat.addPureSpend(180);
        CategoryStat tea(
            std::make_shared<const Category>(category(kSnacks + 50, QStringLiteral("Tea"), 0, kFood)));
        tea.stat.addPureSpend(80);
        parent.subList = QList<CategoryStat>{tea, snacks};
        return BasePage::create<SubCateStatListSheet>(parent, 1, nullptr);
    });
    // Waits only for the sheet to exist, as its figures were passed in and need no loading.
    QTRY_VERIFY(window->findChild<SubCateStatListSheet*>());
    QTest::qWait(80);
}

} // namespace

// The year cases keep the period the page opens with; the month cases use the same builds and
// differ only in the step that sets December 2026.
ZV_SCREENSHOT_CASE({QStringLiteral("single_stat_category_year"), categoryPage, shown});
ZV_SCREENSHOT_CASE({QStringLiteral("single_stat_category_month"), categoryPage, month});
ZV_SCREENSHOT_CASE({QStringLiteral("single_stat_member_month"), memberPage, month});
ZV_SCREENSHOT_CASE({QStringLiteral("single_stat_member_year"), memberPage, shown});
ZV_SCREENSHOT_CASE({QStringLiteral("single_stat_asset_year"), assetPage, shown});
ZV_SCREENSHOT_CASE({QStringLiteral("single_stat_asset_month"), assetPage, month});
ZV_SCREENSHOT_CASE({QStringLiteral("single_stat_date_dropdown"), categoryPage, dropDown});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_sheet_category"), backdrop, categorySheet});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_sheet_day"), backdrop, daySheet});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_sheet_member"), backdrop, memberSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_sheet_asset"), backdrop, assetSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_sheet_sub_categories"), backdrop, subCategorySheet});
