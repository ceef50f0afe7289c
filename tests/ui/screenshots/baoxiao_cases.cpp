/*
 * Registers the screenshot cases for the page that lists reimbursable bills. Most cases share
 * buildPage, which resets the account, sets the upgraded flag, stores the sample bills and hosts
 * the page. Their fill functions go through loaded() to choose a filter and wait for the rows, and
 * some go on to select the first group and open a sheet from the action panel. The upgrade case
 * clears the flag and stores no bills. The desktop case hosts the home page instead, so it also
 * changes the navigation key and the page registration, which are put back with the window.
 */
#include "core/kv.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_bills.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/baoxiao/baoxiao_action_panel.h"
#include "ui/baoxiao/baoxiao_finish_sheet.h"
#include "ui/baoxiao/baoxiao_list_model.h"
#include "ui/baoxiao/baoxiao_manage_page.h"
#include "ui/baoxiao/baoxiao_upgrade_widget.h"
#include "ui/baoxiao/select_bill_notifier.h"
#include "ui/home/home_page.h"
#include "ui/kit/base_page.h"
#include "ui/namedpages/named_pages.h"

#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// Moves the sample bill into the current book, so that the stored bills belong to the book the app
// is working with.
Bill shotBill(qint64 id, double money, int monthsAgo, int day, const QString& remark)
{
    Bill b = sampleBill(id, Bill::kBaoxiao, money, monthsAgo, day, remark);
    b.bookId = BookManager::instance().currentBook().bookid;
    return b;
}

/// Open bills over three months, one partly and one wholly reimbursed.
void storeShotBills()
{
    QList<Bill> bills{shotBill(910001, 1288.5, 0, 3, QStringLiteral("出差机票 flight to Shenzhen")),
                      shotBill(910002, 86, 0, 2, QStringLiteral("taxi 出租车")),
                      shotBill(910003, 12345678.9, 1, 20, QStringLiteral("设备采购 equipment")),
                      shotBill(910004, 420, 1, 12, QStringLiteral("客户晚餐 client dinner")),
                      shotBill(910005, 66.6, 2, 8, QString())};
    // A reimbursement is linked from both sides: the record names its bill in bxsid, and the bill
    // lists the record's id with the amount in bxs. Both sides and both amounts have to agree.
    // Here 120 of 300 is paid back, which leaves 180 open; the bill of 58 further down is covered
    // in full by its record of 58.
    Bill partly = shotBill(910006, 300, 0, 1, QStringLiteral("酒店 hotel"));
    // The ids of the records are those of their bills plus 100, so 910106 belongs to 910006.
    Bill record = sampleBill(910106, Bill::kBaoxiaoRecord, 120, 0, 1);
    record.bookId = partly.bookId;
    record.extra = BillExtra();
    record.extra->bxsid = partly.id;
    partly.extra = BillExtra();
    partly.extra->bxs = BillIdAmounts{{record.id, 120}};
    Bill whole = shotBill(910007, 58, 1, 3, QStringLiteral("office supplies"));
    Bill wholeRecord = sampleBill(910107, Bill::kBaoxiaoRecord, 58, 1, 4);
    wholeRecord.bookId = whole.bookId;
    wholeRecord.extra = BillExtra();
    wholeRecord.extra->bxsid = whole.id;
    whole.extra = BillExtra();
    whole.extra->bxs = BillIdAmounts{{wholeRecord.id, 58}};
    bills << partly << record << whole << wholeRecord;
    if (!BillDao().saveAll(bills))
        qWarning("reimbursable bills not stored");
}

std::unique_ptr<QWidget> buildPage(const ScreenshotContext&)
{
    // The reset comes first, so that the flag and the bills are written in the state it leaves and
    // not in that of an earlier case.
    AccountManager::instance().resetForTest();
    KV::saveUserBool(BaoxiaoUpgradeWidget::kUpgradedKey, true);
    storeShotBills();
    return hostPage(BasePage::create<BxManagePage>());
}

std::unique_ptr<QWidget> buildUpgrade(const ScreenshotContext&)
{
    AccountManager::instance().resetForTest();
    KV::saveUserBool(BaoxiaoUpgradeWidget::kUpgradedKey, false);
    return hostPage(BasePage::create<BxManagePage>());
}

// Sets the filter and waits for the rows. The result is null only when the window holds no
// BxManagePage; after a timeout the page is still returned, with the failure already recorded by
// the test macro.
BxManagePage* loaded(QWidget* window, BXFilterType filter)
{
    auto* page = window->findChild<BxManagePage*>();
    if (!page)
        return nullptr;
    page->onFilterTypeChanged(filter);
    QTest::qWait(30);
    // QTRY_VERIFY leaves the enclosing function with a plain return, which does not compile in a
    // function that returns a pointer. The lambda returns void and gives the macro a place to
    // leave from.
    [&] { QTRY_VERIFY(page->isLoaded()); }();
    return page;
}

void fillNot(QWidget* window, const ScreenshotContext&)
{
    loaded(window, BXFilterType::not_);
}

void fillReimbursed(QWidget* window, const ScreenshotContext&)
{
    loaded(window, BXFilterType::onlyHas);
}

void fillAll(QWidget* window, const ScreenshotContext&)
{
    loaded(window, BXFilterType::all);
}

void fillPanel(QWidget* window, const ScreenshotContext&)
{
    BxManagePage* page = loaded(window, BXFilterType::not_);
    // Without a header there is no group to select, and first() must not be called on an empty
    // list.
    if (!page || page->model()->headers().isEmpty())
        return;
    page->toggleGroupSelect(page->model()->headers().first());
    // Waits for the time the panel takes to come in and 100 ms on top, so the picture shows it at
    // rest.
    QTest::qWait(BxManagePage::kPanelInMs + 100);
}

// Takes the same steps as fillPanel, but under the filter for bills that already have a
// reimbursement.
void fillOptions(QWidget* window, const ScreenshotContext&)
{
    BxManagePage* page = loaded(window, BXFilterType::onlyHas);
    if (!page || page->model()->headers().isEmpty())
        return;
    page->toggleGroupSelect(page->model()->headers().first());
    QTest::qWait(BxManagePage::kPanelInMs + 100);
}

void fillFinishSheet(QWidget* window, const ScreenshotContext& context)
{
    fillOptions(window, context);
    // The page is looked up again because the fill functions return nothing.
    if (auto* page = window->findChild<BxManagePage*>())
        page->actionPanel()->onNext();
    QTest::qWait(400);
}

// Starts from the panel for bills not yet reimbursed and opens the tips from the finish sheet
// object directly, without going through onNext() as fillFinishSheet does.
void fillRules(QWidget* window, const ScreenshotContext& context)
{
    fillPanel(window, context);
    if (auto* page = window->findChild<BxManagePage*>()) {
        if (BoxiaoFinishSheet* sheet = page->actionPanel()->finishSheet())
            sheet->showMoneyTipsSheet();
    }
    QTest::qWait(400);
}

/// Restores the shared state the desktop case changed when its window goes.
class RestoreWithWindow final : public QObject
{
public:
    // The window is the parent and so the owner: Qt deletes this object together with its
    // children, which is what triggers the restore. Nobody else may delete it.
    explicit RestoreWithWindow(QObject* window) : QObject(window) {}
    ~RestoreWithWindow() override
    {
        HomeState::instance().setNavKey(QStringLiteral("bills"));
        NamedPages::setBuilder(PageNames::kBxManage, {});
    }
};

std::unique_ptr<QWidget> buildDesktopPane(const ScreenshotContext&)
{
    AccountManager::instance().resetForTest();
    KV::saveUserBool(BaoxiaoUpgradeWidget::kUpgradedKey, true);
    storeShotBills();
    // Registration and navigation key are set before HomePage is created, so both are in place
    // while it builds its content.
    BxManagePage::registerPages();
    HomeState::instance().setNavKey(QStringLiteral("baoxiao"));
    auto window = hostPage(BasePage::create<HomePage>());
    // Not a leak: the window passed in becomes the owner.
    new RestoreWithWindow(window.get());
    return window;
}

void fillDesktopPane(QWidget* window, const ScreenshotContext&)
{
    QTest::qWait(50);
    if (auto* page = window->findChild<BxManagePage*>())
        [&] { QTRY_VERIFY(page->isLoaded()); }();
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_not"), buildPage, fillNot});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_reimbursed"), buildPage, fillReimbursed});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_all"), buildPage, fillAll});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_panel"), buildPage, fillPanel});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_panel_options"), buildPage, fillOptions});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_finish_sheet"), buildPage, fillFinishSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_rules"), buildPage, fillRules});
// Has no fill step, as the page is to be shown just as it was built.
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_upgrade"), buildUpgrade});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_desktop_pane"), buildDesktopPane, fillDesktopPane});
