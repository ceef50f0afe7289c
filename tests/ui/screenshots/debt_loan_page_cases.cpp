/*
 * Registers pictures of the real debt and loan pages, as opposed to widgets laid out by hand. Each
 * builder only creates and hosts its page; a fill step then finds that page inside the window and
 * gives it data. The home pages get their rows directly through their state, while the detail
 * pages read theirs from the bill table, which takes a user id hook and stored bills before the
 * refresh. The accounts themselves are never written to the database here.
 */
#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_page.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_state.h"
#include "ui/asset/debtloan/home/debt_loan_home_page.h"
#include "ui/asset/debtloan/home/debt_loan_home_state.h"
#include "ui/kit/base_page.h"

#include <QTest>
#include <cmath>

using namespace zv;
using namespace zv::test;

namespace {

// Owner of the accounts and bills alike, and the id that the hook returns while a detail page is
// shown. If these differed, the page could not match the bills to the current user.
const QString kDebtPageShotUser = QStringLiteral("shot-debt-user");
// Shared by both detail cases and by the bills stored for them, which are attached to the account
// through this id.
constexpr qint64 kShotDebtId = 9501;

// Derives the paid sum and start date from the arguments, so a finished loan of 3000 with balance
// 0 counts 3000 as paid. Only a finished account gets the extra data with its finishing time; on
// others extra keeps its default.
Asset debtPageShotAsset(qint64 id, int stype, const QString& name, double principal, double money,
                        int status = Asset::kStatusNormal, int incount = 1)
{
    Asset a(kDebtPageShotUser);
    a.assetId = id;
    a.name = name;
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    a.status = status;
    a.incount = incount;
    a.createtime = 1760000000 + id;
    LoanInfo loan;
    loan.money = principal;
    loan.totalpay = std::fabs(principal) - std::fabs(money);
    // Id 2 gives 2025-03-12. The month stays within 01 to 09 and the day within 10 to 19, so the
    // text is always a valid date.
    loan.startdate = QStringLiteral("2025-0%1-1%2").arg(id % 9 + 1).arg(id % 10);
    a.loanInfo = loan;
    if (status == Asset::kStatusFinished) {
        a.extra = AssetExtra();
        a.extra->ftime = 1764547200; // 2025-12-01
    }
    return a;
}

std::unique_ptr<QWidget> buildOpenDebts(const ScreenshotContext&)
{
    return hostPage(BasePage::create<DebtLoanHomePage>(int(Asset::kSTypeDebt), int(Asset::kStatusNormal)));
}

/// The rows as the table would give them (nobody is signed in here, so the
/// page's own read finds none).
void fillOpenDebts(QWidget* window, const ScreenshotContext&)
{
    // The fill step receives the window and not the page, so the page is looked up by type.
    auto* page = window->findChild<DebtLoanHomePage*>();
    QVERIFY(page);
    page->state()->updateList(
        {debtPageShotAsset(1, 51, QStringLiteral("张伟 Zhang Wei"), -12000, -8500),
         debtPageShotAsset(2, 51, QStringLiteral("Bank of Ningbo personal loan for the new flat"), -50000,
                           -32000.5),
         debtPageShotAsset(3, 51, QStringLiteral("Mia"), -800, -800, Asset::kStatusNormal, 0),
         debtPageShotAsset(4, 51, QStringLiteral("Leo"), -300, -120)});
}

std::unique_ptr<QWidget> buildEmptyLoans(const ScreenshotContext&)
{
    // Has no fill step, so the page keeps the empty result of its own read.
    return hostPage(BasePage::create<DebtLoanHomePage>(int(Asset::kSTypeLoan), int(Asset::kStatusNormal)));
}

std::unique_ptr<QWidget> buildFinishedLoans(const ScreenshotContext&)
{
    return hostPage(BasePage::create<DebtLoanHomePage>(int(Asset::kSTypeLoan), int(Asset::kStatusFinished)));
}

void fillFinishedLoans(QWidget* window, const ScreenshotContext&)
{
    auto* page = window->findChild<DebtLoanHomePage*>();
    QVERIFY(page);
    // Both balances are 0 and both accounts carry the finished status, in line with the status the
    // page was opened for.
    page->state()->updateList(
        {debtPageShotAsset(5, 52, QStringLiteral("李娜 Li Na"), 3000, 0, Asset::kStatusFinished),
         debtPageShotAsset(6, 52, QStringLiteral("Sam"), 500, 0, Asset::kStatusFinished)});
}

std::unique_ptr<QWidget> buildDebtDetail(const ScreenshotContext&)
{
    return hostPage(BasePage::create<DebtAssetDetailPage>(
        debtPageShotAsset(kShotDebtId, 51, QStringLiteral("张伟 Zhang Wei"), -12000, -8500)));
}

std::unique_ptr<QWidget> buildFinishedLoanDetail(const ScreenshotContext&)
{
    return hostPage(BasePage::create<DebtAssetDetailPage>(
        debtPageShotAsset(kShotDebtId, 52, QStringLiteral("李娜 Li Na"), 3000, 0, Asset::kStatusFinished)));
}

/// The account's bills: the borrowing, repayments and an interest payment.
void fillDetailBills(QWidget* window, const ScreenshotContext&)
{
    // The hook is global, so the old one is kept and put back when the window is destroyed. It
    // cannot be restored at the end of this function, as the page may ask for the user later while
    // it is still shown. The restore is connected before the first QVERIFY, so an early return
    // does not leave the hook changed.
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kDebtPageShotUser; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
    auto* page = window->findChild<DebtAssetDetailPage*>();
    QVERIFY(page);
    // Asking the page lets one function serve both the debt and the loan case.
    const bool isDebt = page->state()->isDebt();
    QList<Bill> bills;
    const auto add = [&](qint64 id, int type, double money, qint64 time, const QString& remark) {
        Bill b = Bill::newInstance(kDebtPageShotUser, type, remark, money, time, std::nullopt);
        b.id = id;
        b.status = Bill::kStatusSynced;
        b.setDebtCurrentAsset(kShotDebtId);
        bills << b;
    };
    // The amounts add up to the balance in the header: 12000 - 2000 - 1500 leaves the 8500 owed on
    // the debt, and 3000 - 1500 - 1500 leaves 0 on the finished loan. Change them together with
    // the account built above.
    add(95011, isDebt ? Bill::kDebtBorrow : Bill::kDebtLend, isDebt ? 12000 : 3000, 1740000000,
        QStringLiteral("首次借入 First"));
    add(95012, isDebt ? Bill::kDebtRepay : Bill::kDebtReceive, isDebt ? 2000 : 1500, 1750000000, QString());
    add(95013, isDebt ? Bill::kDebtRepay : Bill::kDebtReceive, isDebt ? 1500 : 1500, 1760000000,
        QStringLiteral("Second"));
    QVERIFY(BillDao().saveAll(bills).ok());
    // The page was built before the bills were stored, so it has to read again to show them.
    page->state()->doRefresh();
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("debt_page_home_open"), buildOpenDebts, fillOpenDebts});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_page_home_empty"), buildEmptyLoans, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_page_home_finished"), buildFinishedLoans, fillFinishedLoans});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_page_detail_open"), buildDebtDetail, fillDetailBills});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_page_detail_finished"), buildFinishedLoanDetail, fillDetailBills});
