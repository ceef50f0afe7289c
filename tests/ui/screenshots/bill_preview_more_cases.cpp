/*
 * Registers two more cases around the bill preview: the question asked before a refunded bill is
 * deleted, and a preview with many images. Both open over the shared backdrop in the fill step.
 * The bills are built in memory and handed directly to the sheet, so nothing is saved here.
 */
#include "db/bill_dao.h"
#include "screenshots/screenshot_bills.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/bill/bill_handler.h"
#include "ui/bill/preview/bill_preview_sheet.h"

using namespace zv;
using namespace zv::test;

namespace {

Bill moreShotRefundedSpending()
{
    Bill spend = sampleBill(8830, Bill::kSpend, 128, 0, 5, QStringLiteral("Dinner"));
    spend.descinfo = QStringLiteral("Bank card");
    spend.extra = BillExtra();
    // Two refunds of 20 and 15.5 are listed by id and amount only; no bills 8831 and 8832 are
    // created to go with them.
    spend.extra->rfds = BillIdAmounts{{8831, 20}, {8832, 15.5}};
    return spend;
}

/// The question before a bill with two refunds goes, over its preview.
void showBillDeleteConfirm(QWidget* window, const ScreenshotContext&)
{
    const Bill spend = moreShotRefundedSpending();
    BillPreviewSheet::show(hostTop(window), spend);
    // Comes after the preview so that the question lies on top of it. Both calls get the same
    // bill.
    BillHandler::onDeleteBill(hostTop(window), spend, {});
}

/// A preview with more images than the strip shows, the right end fading.
void showPreviewWithImages(QWidget* window, const ScreenshotContext&)
{
    Bill spend = sampleBill(8840, Bill::kSpend, 64, 0, 3, QStringLiteral("Receipts of the trip"));
    spend.descinfo = QStringLiteral("Cash");
    spend.images = QStringList{"r1.jpg", "r2.jpg", "r3.jpg", "r4.jpg", "r5.jpg", "r6.jpg", "r7.jpg"};
    BillPreviewSheet::show(hostTop(window), spend);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("bill_delete_confirm"), hostBackdrop, showBillDeleteConfirm});
ZV_SCREENSHOT_CASE({QStringLiteral("bill_preview_images"), hostBackdrop, showPreviewWithImages});
