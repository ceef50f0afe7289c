/*
 * Sends a tap on a bill row to one of two replaceable openers, chosen by the bill's type.
 */
#include "ui/bill/bill_item_actions.h"

#include "ui/bill/baoxiao_pack_detail_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/page_helpers.h"

namespace zv {

namespace {

void pushPackPage(QWidget* context, const Bill& bill)
{
    gotoPage(context, BasePage::create<BaoxiaoPackDetailPage>(bill));
}

} // namespace

BillItemActions::Opener BillItemActions::openPreview = {};
BillItemActions::Opener BillItemActions::openPack = pushPackPage;

void BillItemActions::onTap(QWidget* context, const Bill& bill)
{
    const Opener& opener = bill.type == Bill::kPack ? openPack : openPreview;
    // An empty opener must be skipped, because calling an empty std::function throws.
    if (opener)
        opener(context, bill);
}

void BillItemActions::resetOpeners()
{
    // Restores the same values the static definitions above start with; keep the two in step.
    openPreview = {};
    openPack = pushPackPage;
}

} // namespace zv
