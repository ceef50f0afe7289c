/*
 * Registers pictures of the debt and loan forms, the two home lists and the detail header, without
 * storing anything here. Fixtures from shotDebtLoan() go straight into the pages or into widgets
 * laid out by hand. Where a form should look filled in, the builder writes to its line edits after
 * creating it and before hosting it. Subtype 51 stands for a debt with negative amounts and 52 for
 * a loan with positive ones, so signs and subtype must be changed together. No case has a step
 * after hosting, so each builder must return a finished picture.
 */
#include "i18n/s.h"
#include "model/asset_stat.h"
#include "model/billlist/range_bill_list_debt.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/debtloan/append/append_debt_page.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_header.h"
#include "ui/asset/debtloan/home/debt_loan_header_widget.h"
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"
#include "ui/asset/debtloan/submit/submit_loan_form.h"
#include "ui/asset/debtloan/pay/pay_debt_form.h"
#include "ui/asset/debtloan/pay/pay_debt_page.h"
#include "ui/asset/debtloan/submit/submit_loan_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

using namespace zv;
using namespace zv::test;

namespace {

// Makes an account with its loan details always set, which lets callers dereference loanInfo. The
// principal is the original sum and money the current balance, both signed.
Asset shotDebtLoan(qint64 id, int stype, const QString& name, double principal, double money, int incount = 1)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.name = name;
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    a.incount = incount;
    a.createtime = 1760000000 + id;
    LoanInfo loan;
    loan.money = principal;
    // The paid part is the difference of the sizes, so it works for either sign: -12000 and -8500
    // give 3500, and 3000 and 1200 give 1800.
    loan.totalpay = std::fabs(principal) - std::fabs(money);
    // Builds a valid date from any id that is not negative: the month runs from 02 to 09 and then
    // 01, the day from 10 to 19. Id 1 gives 2025-02-11 and id 5 gives 2025-06-15.
    loan.startdate = QStringLiteral("2025-0%1-1%2").arg(id % 9 + 1).arg(id % 10);
    a.loanInfo = loan;
    return a;
}

// Covers a partly paid debt, a name long enough to strain the row, one with nothing paid and
// incount 0, and one whose balance has turned positive.
QList<Asset> shotDebts()
{
    return {shotDebtLoan(1, 51, QStringLiteral("张伟 Zhang Wei"), -12000, -8500),
            shotDebtLoan(2, 51, QStringLiteral("Bank of Ningbo personal loan for the new flat"), -50000,
                         -32000.5),
            shotDebtLoan(3, 51, QStringLiteral("Mia"), -800, -800, 0),
            shotDebtLoan(4, 51, QStringLiteral("Leo"), -300, 20)};
}

/// The debts listed the way the debt home lists them: the summary card,
/// then one row per debt.
QWidget* debtHomePage(const QList<Asset>& assets, int stype)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(stype == 51 ? S::title_debt_list() : S::title_loan_list()));
    auto* scroll = new QScrollArea(page);
    // Lets the body follow the width of the viewport, so rows fit the window rather than keep
    // their own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 32);
    rows->setSpacing(0);
    AssetStat stat;
    stat.setAssetList(assets, 0, true, false, std::nullopt, true, false);
    // The card and the rows below both draw on this one AssetStat, so the summary and the listed
    // accounts come from the same data.
    rows->addWidget(new DebtLoanHeaderWidget(stype, stat, body));
    for (const Asset& a : stat.assetList())
        rows->addWidget(new DebtLoanItemWidget(a, false, body));
    // Takes up spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch(1);
    // The home keeps its rows to a readable column on a wide window.
    scroll->setWidget(new ReadableColumn(body));
    column->addWidget(scroll, 1);
    return page;
}

std::unique_ptr<QWidget> buildDebtHome(const ScreenshotContext&)
{
    return hostPage(debtHomePage(shotDebts(), 51));
}

std::unique_ptr<QWidget> buildLoanHome(const ScreenshotContext&)
{
    // One loan is partly received, with 1800 of 3000 back, and the other is untouched at 500 of
    // 500.
    return hostPage(debtHomePage({shotDebtLoan(5, 52, QStringLiteral("李娜"), 3000, 1200),
                                  shotDebtLoan(6, 52, QStringLiteral("Sam"), 500, 500)},
                                 52));
}

std::unique_ptr<QWidget> buildNewDebt(const ScreenshotContext&)
{
    auto* page = BasePage::create<SubmitLoanPage>(51);
    // Texts are set on the line edits themselves, so the form reacts to them as to any change of
    // its fields; the end date has no such edit here and goes through the form.
    page->nameItem()->lineEdit()->setText(QStringLiteral("张伟 Zhang Wei"));
    page->amountItem()->lineEdit()->setText(QStringLiteral("12000"));
    page->form()->setEndDate(QDateTime(QDate(2027, 6, 30), QTime(0, 0)));
    return hostPage(page);
}

std::unique_ptr<QWidget> buildNewLoan(const ScreenshotContext&)
{
    // Left untouched, to show the form as it first opens.
    return hostPage(BasePage::create<SubmitLoanPage>(52));
}

std::unique_ptr<QWidget> buildEditLoan(const ScreenshotContext&)
{
    Asset loan = shotDebtLoan(5, 52, QStringLiteral("李娜 Li Na"), 3000, 1200, 0);
    // Replaces the start date derived from the id, 2025-06-15, so that the term runs exactly one
    // year.
    loan.loanInfo->startdate = QStringLiteral("2025-03-05");
    loan.loanInfo->enddate = QStringLiteral("2026-03-05");
    return hostPage(BasePage::create<SubmitLoanPage>(52, loan));
}

std::unique_ptr<QWidget> buildDetailHeader(const ScreenshotContext&)
{
    Asset debt = shotDebtLoan(1, 51, QStringLiteral("张伟 Zhang Wei"), -12000, -8500);
    debt.loanInfo->enddate = QStringLiteral("2027-06-30");
    debt.status = Asset::kStatusFinished;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(debt.name));
    RangeBillListDebt list(debt);
    Bill interest = Bill::newInstance(QStringLiteral("u1"), Bill::kDebtInterestOut, std::nullopt, 120,
                                      1760000000, std::nullopt);
    // The bill needs an id, and its fromid links it to the debt being shown.
    interest.id = 1;
    interest.fromid = debt.assetId;
    // Done before the header is created below, so the header is given a list that already holds
    // the interest of 120.
    list.refresh({interest});
    // The detail page's list gives its rows 12 on either side.
    auto* inset = new QHBoxLayout;
    inset->setContentsMargins(12, 0, 12, 0);
    // ... and keeps to a readable column on a wide window.
    inset->addWidget(new ReadableColumn(new DebtAssetDetailHeader(debt, list), ReadableColumn::kWidth, page));
    column->addLayout(inset);
    // Keeps the header at the top of the page rather than centred in the free height.
    column->addStretch(1);
    return hostPage(page);
}

std::unique_ptr<QWidget> buildAppendDebt(const ScreenshotContext&)
{
    auto* page = BasePage::create<AppendDebtPage>(
        shotDebtLoan(1, 51, QStringLiteral("张伟 Zhang Wei"), -12000, -8500));
    page->amountItem()->lineEdit()->setText(QStringLiteral("500"));
    return hostPage(page);
}

std::unique_ptr<QWidget> buildEditAppendedLoan(const ScreenshotContext&)
{
    // Passing a bill in place of an account opens the page for editing that entry, here one of 800
    // lent with a remark.
    Bill bill = Bill::newInstance(QStringLiteral("u1"), Bill::kDebtLend, QStringLiteral("Second payment"),
                                  800, 1765000000, std::nullopt);
    // Ties the entry to account 5, the id used for the first loan elsewhere in these cases.
    bill.setDebtCurrentAsset(5);
    return hostPage(BasePage::create<AppendDebtPage>(bill));
}

std::unique_ptr<QWidget> buildRepayDebt(const ScreenshotContext&)
{
    auto* page =
        BasePage::create<PayDebtPage>(shotDebtLoan(1, 51, QStringLiteral("张伟 Zhang Wei"), -12000, -8500));
    // Principal and interest are separate fields, so both are filled: 1000 against the 8500 still
    // owed, plus 35.5 interest.
    page->amountItem()->lineEdit()->setText(QStringLiteral("1000"));
    page->interestItem()->lineEdit()->setText(QStringLiteral("35.5"));
    return hostPage(page);
}

std::unique_ptr<QWidget> buildReceiveLoan(const ScreenshotContext&)
{
    // The same page for the other direction, with the amounts left as the page opens them.
    return hostPage(
        BasePage::create<PayDebtPage>(shotDebtLoan(5, 52, QStringLiteral("李娜 Li Na"), 3000, 1200)));
}

} // namespace

// The empty third member means that nothing is run on the window after it is built.
ZV_SCREENSHOT_CASE({QStringLiteral("debt_append"), buildAppendDebt, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_append_edit"), buildEditAppendedLoan, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_repay"), buildRepayDebt, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_receive"), buildReceiveLoan, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_new"), buildNewDebt, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_new_loan"), buildNewLoan, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_edit_loan"), buildEditLoan, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_home"), buildDebtHome, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_home_loans"), buildLoanHome, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_detail_header"), buildDetailHeader, {}});
