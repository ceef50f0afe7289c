#include "core/clock.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "model/bill.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_currencies.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/bill_flag_chip.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/currency_chip_widget.h"
#include "ui/bill/submit/fee_chip_widget.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/transfer_page.h"
#include "ui/bill/submit/transfer_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/currency/convertdialog/currency_convert_dialog.h"

#include <QLineEdit>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

Asset account(qint64 id, const QString& name, int type, double money, const std::optional<QString>& currency = {})
{
    Asset a(kUid);
    a.assetId = id;
    a.name = name;
    a.type = type;
    a.money = money;
    a.currency = currency;
    return a;
}

/// The page as a signed-in user sees it; the sign-in is only held while the
/// page is made, so later cases start signed out.
std::unique_ptr<QWidget> buildSignedIn(SubmitBillArgs args, bool multiCurrency = false)
{
    AccountManager& accounts = AccountManager::instance();
    accounts.onPreLogin(User(kUid), QStringLiteral("token"));
    UserApiConfigs::_save(QStringLiteral("mcurrency"), multiCurrency ? 1 : 0);
    UserApiConfigs::updateUserSwitch(QStringLiteral("billtimeon"), 1);
    // The repayment tip is not part of these pictures.
    KV::saveSysBool(QString::fromLatin1(TransferState::kTipShownKey), true);
    auto window = hostPage(BasePage::create<SubmitBillPage>(std::move(args)));
    UserApiConfigs::updateUserSwitch(QStringLiteral("billtimeon"), 0);
    UserApiConfigs::_save(QStringLiteral("mcurrency"), 0);
    accounts.resetForTest();
    return window;
}

SubmitBillPage* pageIn(QWidget* window)
{
    return window->findChild<SubmitBillPage*>();
}

std::unique_ptr<QWidget> buildTransfer(const ScreenshotContext&)
{
    SubmitBillArgs args;
    args.initType = Bill::kTransfer;
    args.billTime = QDateTime(Clock::instance().now().date(), QTime(9, 5));
    return buildSignedIn(std::move(args));
}

/// A transfer between two accounts with a fee being typed: the chips row
/// with the fee on and the explaining line over it.
void typeTransferFee(QWidget* window, const ScreenshotContext&)
{
    SubmitBillPage* page = pageIn(window);
    if (!page || !page->transferPage())
        return;
    TransferState& transfer = page->transferPage()->state();
    transfer.chooseAsset(account(1, QStringLiteral("Wallet"), Asset::kTypeCash, 2350.75), true);
    transfer.chooseAsset(account(2, QStringLiteral("Savings account"), Asset::kTypeCash, 18200), false);
    BillEditorState& entry = page->state().entry();
    entry.setMoney(QStringLiteral("100"));
    entry.setBillFlag(1);
    page->feeChip()->click();
    entry.setFeeValue(QStringLiteral("1"));
    page->keypad()->setInputText(QStringLiteral("1"));
    QTest::qWait(400);
}

/// A transfer into a credit card: the repayment row, switched on.
void repayCard(QWidget* window, const ScreenshotContext&)
{
    SubmitBillPage* page = pageIn(window);
    if (!page || !page->transferPage())
        return;
    TransferState& transfer = page->transferPage()->state();
    transfer.chooseAsset(account(1, QStringLiteral("Wallet"), Asset::kTypeCash, 2350.75), true);
    transfer.chooseAsset(account(3, QStringLiteral("Travel credit card"), Asset::kTypeCredit, -1288.4), false);
    page->state().entry().setMoney(QStringLiteral("1288.40"));
    page->keypad()->setInputText(QStringLiteral("1288.40"));
    // The switch slides on.
    QTest::qWait(400);
}

std::unique_ptr<QWidget> buildSpending(const ScreenshotContext&)
{
    return buildSignedIn({});
}

void openFlagDialog(QWidget* window, const ScreenshotContext&)
{
    SubmitBillPage* page = pageIn(window);
    if (!page || !page->flagChip())
        return;
    page->state().entry().setBillFlag(2);
    page->flagChip()->click();
}

std::unique_ptr<QWidget> buildForeignSpending(const ScreenshotContext&)
{
    // The conversion's rates are those stored, as on a device that read
    // them lately, whichever cases ran before.
    storeCurrencyCatalogue();
    return buildSignedIn({}, true);
}

/// A spending paid in another currency: the chip shows the source currency
/// and the conversion form is open.
void convertCurrency(QWidget* window, const ScreenshotContext&)
{
    SubmitBillPage* page = pageIn(window);
    if (!page || !page->currencyChip())
        return;
    BillEditorState& entry = page->state().entry();
    entry.changeAsset(Bill::kSpend, account(4, QStringLiteral("HK wallet"), Asset::kTypeCash, 560, QStringLiteral("HKD")));
    entry.setMoney(QStringLiteral("36.5"));
    page->keypad()->setInputText(QStringLiteral("36.5"));
    page->currencyChip()->onChooseCurrency(QStringLiteral("USD"));
    // The form shows the settled rate, read from the stored records.
    QTRY_VERIFY(window->findChild<CurrencyConvertDialog*>());
    auto* dialog = window->findChild<CurrencyConvertDialog*>();
    QTRY_VERIFY(!dialog->rateField()->text().isEmpty());
    QVERIFY(!dialog->isLoading());
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("editor_chips_transfer_fee"), buildTransfer, typeTransferFee});
ZV_SCREENSHOT_CASE({QStringLiteral("editor_chips_repayment"), buildTransfer, repayCard});
ZV_SCREENSHOT_CASE({QStringLiteral("editor_chips_flag_dialog"), buildSpending, openFlagDialog});
ZV_SCREENSHOT_CASE({QStringLiteral("editor_chips_foreign_currency"), buildForeignSpending, convertCurrency});
