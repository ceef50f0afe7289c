/*
 * Registers five cases: the refund page, the previews of a refunded spending and of a transfer,
 * and two dialogs shown before an asset is deleted. Only the refund page has a build function of
 * its own; the other four open their sheet or dialog over the shared backdrop in the fill step.
 * The bills are made by hand, so the ids and amounts that tie a spending to its refunds have to be
 * kept equal on both sides.
 */
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "screenshots/screenshot_bills.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/asset_helper.h"
#include "ui/bill/preview/bill_preview_sheet.h"
#include "ui/bill/refund/refund_submit_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/theme/theme_helper.h"

#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

// Builds a refund of bill 8800, the spending made in showRefundedSpending. It is dated on day 6,
// one day after that spending.
Bill previewShotRefund(qint64 id, double money, const QString& account)
{
    Bill r = sampleBill(id, Bill::kRefund, money, 0, 6);
    r.descinfo = account;
    r.extra = BillExtra();
    r.extra->refundsid = 8800;
    return r;
}

void showRefundedSpending(QWidget* window, const ScreenshotContext& context)
{
    const Bill first = previewShotRefund(8801, 20, QStringLiteral("Cash"));
    const Bill second = previewShotRefund(8802, 15.5, QStringLiteral("Bank card"));
    // Only the two refunds are stored. The spending itself is handed straight to the sheet.
    BillDao().saveAll({first, second}).ok();
    Bill spend = sampleBill(8800, Bill::kSpend, 128, 0, 5, QStringLiteral("Dinner with the team, the restaurant gave back part of it"));
    Category food;
    food.id = 88;
    // A user's own category, in the language a user of that language names it.
    food.name = context.language == QLatin1String("zh") ? QStringLiteral("餐饮") : QStringLiteral("Food");
    spend.category = std::make_shared<const Category>(food);
    spend.cateid = 88;
    spend.descinfo = QStringLiteral("Bank card");
    spend.extra = BillExtra();
    // Must repeat the ids and amounts of the two refunds above: 20 and 15.5 make 35.5, so 92.5 of
    // the 128 remains.
    spend.extra->rfds = BillIdAmounts{{8801, 20}, {8802, 15.5}};
    spend.extra->flag = BillExtra::kFlagNotBudget;
    // The refunds also travel with the bill as full objects, next to the id and amount pairs in
    // its extra data.
    spend.refundBills = QList<Bill>{first, second};
    BillPreviewSheet::show(hostTop(window), spend);
}

void showTransfer(QWidget* window, const ScreenshotContext&)
{
    Bill transfer = sampleBill(8810, Bill::kTransfer, 500, 0, 7);
    transfer.fromid = 1;
    transfer.targetid = 2;
    // Holds both account names, the source before the arrow and the target after it, in the same
    // order as fromid and targetid.
    transfer.descinfo = QStringLiteral("Cash->Bank card");
    transfer.setFeeOrCoupon(2);
    BillPreviewSheet::show(hostTop(window), transfer);
}

void showAssetDeleteWarning(QWidget* window, const ScreenshotContext&)
{
    DialogReactOptions options;
    options.confirmText = S::asset_delete_confirm();
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    openDialogReact(hostTop(window), S::asset_delete_title2(), S::asset_delete_msg(), std::move(options));
}

// Uses the same button text and error colour as the warning above, but its message is put together
// by AssetHelper from the two numbers passed in.
void showAssetDeleteCheck(QWidget* window, const ScreenshotContext&)
{
    DialogReactOptions options;
    options.confirmText = S::asset_delete_confirm();
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    openDialogReact(hostTop(window), S::asset_delete_check_title(), AssetHelper::deleteCheckMessage(2, 3),
                    std::move(options));
}

std::unique_ptr<QWidget> buildRefundPage(const ScreenshotContext&)
{
    Bill spend = sampleBill(8820, Bill::kSpend, 128, 0, 5, QStringLiteral("Dinner"));
    spend.descinfo = QStringLiteral("Bank card");
    spend.extra = BillExtra();
    // Records an earlier refund of 20, so the page opens for a spending of 128 of which 108 is
    // left. Bill 8821 is named only by its id and is not stored here.
    spend.extra->rfds = BillIdAmounts{{8821, 20}};
    return hostPage(BasePage::create<RefundSubmitPage>(spend, true));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("refund_submit_page"), buildRefundPage, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("bill_preview_refunded_spending"), hostBackdrop, showRefundedSpending});
ZV_SCREENSHOT_CASE({QStringLiteral("bill_preview_transfer"), hostBackdrop, showTransfer});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_delete_warning"), hostBackdrop, showAssetDeleteWarning});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_delete_check"), hostBackdrop, showAssetDeleteCheck});
