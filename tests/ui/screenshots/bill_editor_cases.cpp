#include "model/bill.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/bill/submit_bill_page.h"

using namespace zv;
using namespace zv::test;

namespace {

/// Builds the page as a signed-in user sees it; the sign-in is only held
/// while the page is made, so later cases start signed out.
std::unique_ptr<QWidget> buildSignedIn(SubmitBillArgs args)
{
    AccountManager& account = AccountManager::instance();
    account.onPreLogin(User(QStringLiteral("10086")), QStringLiteral("token"));
    auto window = hostPage(BasePage::create<SubmitBillPage>(std::move(args)));
    account.resetForTest();
    return window;
}

std::unique_ptr<QWidget> buildNewBill(const ScreenshotContext&)
{
    return buildSignedIn({});
}

std::unique_ptr<QWidget> buildEditedTransfer(const ScreenshotContext&)
{
    Bill bill;
    bill.id = 1;
    bill.userid = QStringLiteral("10086");
    bill.type = Bill::kTransfer;
    bill.money = 1280.5;
    bill.time = 1'700'000'000;
    bill.remark = QStringLiteral("Rent for December");
    bill.setFeeOrCoupon(2.5);
    SubmitBillArgs args;
    args.editBill = bill;
    return buildSignedIn(std::move(args));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("bill_editor_new"), buildNewBill, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("bill_editor_edit_transfer"), buildEditedTransfer, {}});
