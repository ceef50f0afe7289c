/*
 * Draws the installment editor at its three steps, with two rule sheets over the last step, and
 * the sheet that lists a plan's bills. The editor cases start from the same fresh page and walk it
 * forward: toStep1() fills in the first step and calls next(), and toStep2() continues from there.
 * The current step is read from stepView() after each move, and the cast to the expected type
 * tells whether the move took place. If it did not, the helpers stop quietly and the window stays
 * at the step it reached.
 */
#include "model/asset.h"
#include "model/category.h"
#include "model/installment.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/local_date_time.h"
#include "ui/cycle/installment/installment_plan_bills_sheet.h"
#include "ui/cycle/installment/submit/installment_submit_page.h"
#include "ui/cycle/installment/submit/installment_submit_page0.h"
#include "ui/cycle/installment/submit/installment_submit_page1.h"
#include "ui/cycle/installment/submit/installment_submit_page2.h"
#include "ui/kit/base_page.h"
#include "ui/kit/option/option_edit_item.h"

using namespace zv;
using namespace zv::test;

namespace {

std::unique_ptr<QWidget> buildInstallmentEditor(const ScreenshotContext&)
{
    return hostPage(BasePage::create<InstallmentSubmitPage>());
}

InstallmentSubmitPage* editorOf(QWidget* window)
{
    // Null when the top page of the window is not the editor, which callers check before using it.
    return qobject_cast<InstallmentSubmitPage*>(hostTop(window));
}

void toStep1(QWidget* window)
{
    InstallmentSubmitPage* page = editorOf(window);
    auto* step0 = page ? qobject_cast<InstallmentSubmitPage0*>(page->stepView()) : nullptr;
    if (!step0)
        return;
    // The name and account are filled in before next(), so the editor leaves this step with both
    // set.
    step0->nameItem()->setText(QStringLiteral("iPhone 16 Pro"));
    Asset card;
    card.assetId = 31;
    card.name = QStringLiteral("Visa Platinum");
    card.type = Asset::kTypeCredit;
    step0->setAccount(card);
    step0->next();
}

// Returns the filled last step, or null when one of the earlier steps was not reached, so callers
// must test the result before opening a sheet on it.
InstallmentSubmitPage2* toStep2(QWidget* window)
{
    toStep1(window);
    InstallmentSubmitPage* page = editorOf(window);
    auto* step1 = page ? qobject_cast<InstallmentSubmitPage1*>(page->stepView()) : nullptr;
    if (!step1)
        return nullptr;
    Category c;
    c.id = 88;
    c.bookId = 7;
    c.name = QStringLiteral("Digital");
    step1->setCategory(c);
    step1->next();
    // The view is fetched again because step1 belongs to the step just left. Here page cannot be
    // null, since step1 was obtained through it.
    auto* step2 = qobject_cast<InstallmentSubmitPage2*>(page->stepView());
    if (!step2)
        return nullptr;
    step2->setStartDate(localDateTime(2025, 8, 31, 8, 30));
    // The principal does not divide evenly: 12 periods of 1028.80 make 12345.60 and leave 0.07
    // over. The interest does, at 50 a period.
    step2->principalItem()->setText(QStringLiteral("12345.67"));
    step2->periodsItem()->setText(QStringLiteral("12"));
    step2->interestItem()->setText(QStringLiteral("600"));
    return step2;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("installment_step0"), buildInstallmentEditor,
                    [](QWidget* w, const ScreenshotContext&) {
                        // Only the name is filled in and next() is not called, so the editor stays
                        // at its first step.
                        InstallmentSubmitPage* page = editorOf(w);
                        if (auto* step0 =
                                page ? qobject_cast<InstallmentSubmitPage0*>(page->stepView()) : nullptr)
                            step0->nameItem()->setText(QStringLiteral("iPhone 16 Pro"));
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("installment_step1"), buildInstallmentEditor,
                    [](QWidget* w, const ScreenshotContext&) { toStep1(w); }});
ZV_SCREENSHOT_CASE({QStringLiteral("installment_step2"), buildInstallmentEditor,
                    [](QWidget* w, const ScreenshotContext&) { toStep2(w); }});
ZV_SCREENSHOT_CASE({QStringLiteral("installment_fee_rule_sheet"), buildInstallmentEditor,
                    [](QWidget* w, const ScreenshotContext&) {
                        if (InstallmentSubmitPage2* step2 = toStep2(w))
                            step2->showFeeRuleSheet();
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("installment_left_rule_sheet"), buildInstallmentEditor,
                    [](QWidget* w, const ScreenshotContext&) {
                        if (InstallmentSubmitPage2* step2 = toStep2(w))
                            step2->showLeftRuleSheet();
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("installment_plan_sheet"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        Installment plan = Installment::newInstance();
                        plan.startInSec = localDateTime(2025, 8, 31, 8, 30).toSecsSinceEpoch();
                        // With 150 periods the list is long and the principal leaves a remainder:
                        // 150 * 82.30 = 12345.00, with 0.67 over. The fee splits evenly into 4 a
                        // period.
                        plan.totalCount = 150;
                        plan.totalMoney = 12345.67;
                        plan.totalFee = 600;
                        plan.data->lefttype = QStringLiteral("last");
                        plan.data->remark = QStringLiteral("iPhone 16 Pro");
                        InstallmentPlanBillsSheet::show(hostTop(w), plan);
                    }});
