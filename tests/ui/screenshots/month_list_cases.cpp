#include "core/clock.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/home_page.h"
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"
#include "ui/home/mainbilllist/main_bill_list_for_pc.h"
#include "ui/namedpages/named_pages.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("880001");
// Months of their own: other cases leave bills in the current month.
constexpr int kYear = 2025;
constexpr int kMonth = 3;
constexpr int kEmptyMonth = 2;
constexpr qint64 kFirstId = 53001;
constexpr int kBills = 12;
constexpr qint64 kFirstCategory = 53101;

/// Removes the case's bills, signs out and forgets the list's builder when
/// the case's window goes, so later cases start from nothing.
class ResetWithWindow final : public QObject
{
public:
    explicit ResetWithWindow(QObject* window) : QObject(window) {}
    ~ResetWithWindow() override
    {
        QList<qint64> ids;
        for (qint64 id = kFirstId; id < kFirstId + kBills; ++id)
            ids << id;
        BillDao::deleteByIds(ids);
        AccountManager::instance().resetForTest();
        // The app's own registration again: the home cases build this page by name.
        MainBillListForMobile::registerPage();
        HomePageForPC::syncHooks() = {};
        MainBillListForMobile::syncHooks() = {};
    }
};

void signIn()
{
    User user(kUser);
    user.name = QStringLiteral("Lin Chen");
    user.time = Clock::instance().nowSec() - 120 * 86400;
    AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
}

/// The top-level categories of the case's bills, kept under a user of their
/// own so no other case's category list shows them.
QList<qint64> saveCategories(bool zh)
{
    const QStringList names =
        zh ? QStringList{QStringLiteral("餐饮"), QStringLiteral("交通"), QStringLiteral("购物"),
                         QStringLiteral("娱乐"), QStringLiteral("工资")}
           : QStringList{QStringLiteral("Food"), QStringLiteral("Transport"), QStringLiteral("Shopping"),
                         QStringLiteral("Fun"), QStringLiteral("Salary")};
    QList<qint64> ids;
    for (int i = 0; i < names.size(); ++i) {
        Category c(names[i], i == 4 ? Category::kTypeIncome : Category::kTypeSpend);
        c.id = kFirstCategory + i;
        c.level = 1;
        c.parentid = -1;
        c.userid = QStringLiteral("shot-month-list");
        c.bookId = Book::kDefaultBookId;
        (void)CategoryDao().insertOrReplace(c);
        ids << *c.id;
    }
    return ids;
}

/// Bills over the first days of the case's month, each in a category as the
/// editor saves them; a reimbursable one with `baoxiao`.
void saveBills(bool baoxiao, bool zh)
{
    const QList<qint64> categories = saveCategories(zh);
    // Per bill: Food, Transport, Food, Salary, Food, Shopping, Transport, Fun, Food, Shopping, Fun, Salary.
    const QList<int> categoryOf{0, 1, 0, 4, 0, 2, 1, 3, 0, 2, 3, 4};
    const QStringList remarks{QStringLiteral("Breakfast"), QStringLiteral("Metro"),  QStringLiteral("Lunch"),
                              QStringLiteral("Salary"),    QStringLiteral("Coffee"), QStringLiteral("Groceries"),
                              QStringLiteral("Taxi"),      QStringLiteral("Cinema"), QStringLiteral("Dinner"),
                              QStringLiteral("Books"),     QStringLiteral("Gym"),    QStringLiteral("Bonus")};
    QList<Bill> bills;
    for (int i = 0; i < kBills; ++i) {
        Bill b;
        b.id = kFirstId + i;
        b.type = (i == 3 || i == 11) ? Bill::kIncome : Bill::kSpend;
        if (baoxiao && i == 6)
            b.type = Bill::kBaoxiao;
        b.money = b.type == Bill::kIncome ? 3200 + 100 * i : 12.5 + 9 * i;
        b.bookId = Book::kDefaultBookId;
        b.userid = AccountManager::instance().userId();
        b.status = Bill::kStatusSynced;
        b.time = QDateTime(QDate(kYear, kMonth, 1 + i / 3), QTime(8 + i % 3 * 4, 15)).toSecsSinceEpoch();
        b.remark = remarks[i];
        b.cateid = categories.value(categoryOf[i]);
        bills << b;
    }
    BillDao().saveAll(bills);
}

void prepare(bool bills)
{
    // Rows mark bills of other members by the signed-in user's id.
    AccountManager::installHooks();
    HomeState::instance().setHomeMonth(DateFilter::create(kYear, bills ? kMonth : kEmptyMonth));
    // The pictures show the local data only.
    MainBillListForMobile::syncHooks() = {[] { return false; },
                                          []() -> QCoro::Task<bool> { co_return false; }};
    HomePageForPC::syncHooks() = {[] { return false; }, [] {}};
}

std::unique_ptr<QWidget> phoneList(const ScreenshotContext& context, bool signedIn, bool bills, bool baoxiao)
{
    prepare(bills);
    if (signedIn)
        signIn();
    else
        AccountManager::instance().resetForTest();
    if (bills)
        saveBills(baoxiao, context.language == QLatin1String("zh"));
    auto* list = BasePage::create<MainBillListForMobile>();
    auto window = hostPage(list);
    new ResetWithWindow(window.get());
    return window;
}

/// The picture waits for the first load.
void waitForList(QWidget* window, const ScreenshotContext&)
{
    QTRY_VERIFY(window->findChild<MainBillListForMobile*>() &&
                window->findChild<MainBillListForMobile*>()->isLoaded());
}

std::unique_ptr<QWidget> signedOutEmpty(const ScreenshotContext& context)
{
    return phoneList(context, false, false, false);
}

std::unique_ptr<QWidget> signedOutBills(const ScreenshotContext& context)
{
    return phoneList(context, false, true, true);
}

std::unique_ptr<QWidget> signedInBills(const ScreenshotContext& context)
{
    return phoneList(context, true, true, false);
}

std::unique_ptr<QWidget> signedInEmpty(const ScreenshotContext& context)
{
    return phoneList(context, true, false, false);
}

/// The home page with bills: the phone, tablet or desktop frame by the width.
std::unique_ptr<QWidget> homeWithBills(const ScreenshotContext& context)
{
    prepare(true);
    signIn();
    saveBills(true, context.language == QLatin1String("zh"));
    MainBillListForMobile::registerPage();
    HomeState::instance().setNavKey(QStringLiteral("bills"));
    auto window = hostPage(BasePage::create<HomePage>());
    // The home starts on today's month; the case's bills are in their own.
    HomeState::instance().setHomeMonth(DateFilter::create(kYear, kMonth));
    new ResetWithWindow(window.get());
    return window;
}

void waitForHome(QWidget* window, const ScreenshotContext&)
{
    QTRY_VERIFY(window->findChild<MainBillListForMobile*>() || window->findChild<MainBillListForPC*>());
    if (auto* list = window->findChild<MainBillListForMobile*>()) {
        QTRY_VERIFY(list->isLoaded() && list->data()->filter.month == kMonth);
        return;
    }
    auto* list = window->findChild<MainBillListForPC*>();
    QTRY_VERIFY(list->data() && list->data()->filter.month == kMonth && !list->data()->isEmpty());
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("month_list_signed_out_empty"), signedOutEmpty, waitForList});
ZV_SCREENSHOT_CASE({QStringLiteral("month_list_signed_out_bills"), signedOutBills, waitForList});
ZV_SCREENSHOT_CASE({QStringLiteral("month_list_signed_in_empty"), signedInEmpty, waitForList});
ZV_SCREENSHOT_CASE({QStringLiteral("month_list_signed_in_bills"), signedInBills, waitForList});
ZV_SCREENSHOT_CASE({QStringLiteral("month_list_home"), homeWithBills, waitForHome});
