/*
 * Works out what a bill row shows from the bill, the caller's options and the signed-in user's id.
 * buildRow() picks the bill to draw, fills in the title, money, caption and second-line items, and
 * only then chooses the layout, because that depends on which parts came out empty.
 */
#include "ui/bill/bill_view_helper.h"

#include "core/app_helper.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "i18n/s.h"
#include "ui/bill/bill_data_helper.h"
#include "ui/bill/bill_image_item.h"

namespace zv {

namespace {

// A caption up to this many characters keeps its natural width after a remark.
constexpr int kShortCaption = 10;

// Bills whose stored account text joins two accounts with "->": transfers,
// card repayments and the debt bills between a debt and an account.
bool joinsTwoAccounts(int type)
{
    switch (type) {
    case Bill::kTransfer:
    case Bill::kCreditRepay:
    case Bill::kDebtReceive:
    case Bill::kDebtBorrow:
    case Bill::kDebtLend:
    case Bill::kDebtRepay:
        return true;
    default:
        return false;
    }
}

} // namespace

BillMoneySpans BillViewHelper::getBillMoney(const Bill& bill)
{
    const BillMoneyItems items = BillDataHelper::getDisplayMoney(bill);
    BillMoneySpans spans;
    spans.money = items.moneyStr;
    spans.moneyType = items.displayType;
    // Details follow the account text in one pair of brackets; without them the caption is the
    // account text alone, empty when the bill has none.
    QString caption = accountText(bill);
    if (!items.detailStrs.isEmpty())
        caption += S::common_money_space() + QLatin1Char('(') + items.detailStrs.join(S::common_comma()) +
                   QLatin1Char(')');
    spans.caption = caption;
    return spans;
}

QString BillViewHelper::accountText(const Bill& bill)
{
    QString text = bill.descinfo.value_or(QString());
    // The stored text keeps the server's "->"; people read an arrow.
    if (joinsTwoAccounts(bill.type))
        text.replace(QStringLiteral("->"), QStringLiteral(" \u2192 "));
    return text;
}

Bill BillViewHelper::drawnBill(const Bill& given)
{
    // One member replaces the pack, and opensPack() then answers for that member. An empty pack
    // stays a pack, since first() needs an element.
    if (given.type == Bill::kPack && given.packBills && given.packBills->size() <= 1
        && !given.packBills->isEmpty())
        return given.packBills->first();
    return given;
}

QString BillViewHelper::flagLabel(const Bill& bill)
{
    const bool notCount = bill.isNotCount();
    const bool notBudget = bill.isNotBudget();
    // Tested first, because either single test below would also match a bill with both flags.
    if (notCount && notBudget)
        return S::bill_flag_both_short();
    if (notCount)
        return S::bill_flag_not_count_short();
    if (notBudget)
        return S::bill_flag_not_budget_short();
    return {};
}

BillItemRow BillViewHelper::buildRow(const Bill& given, const BillItemOptions& options)
{
    BillItemRow row;
    row.bill = drawnBill(given);
    const Bill& bill = row.bill;

    // A check callback wins over withPrefixDot.
    if (options.onCheckClicked)
        row.leading = BillRowLeading::CheckBox;
    else if (options.withPrefixDot)
        row.leading = BillRowLeading::TypeDot;
    else
        row.leading = BillRowLeading::Space;
    row.checked = options.isChecked;

    row.title = bill.getTitle();
    // A reimbursed refund is struck through, not muted, because this test comes first.
    if (bill.hasBaoxiaoedCompat())
        row.titleStyle = BillTitleStyle::StruckThrough;
    else if (bill.type == Bill::kRefund)
        row.titleStyle = BillTitleStyle::Muted;

    const BillMoneySpans money = getBillMoney(bill);
    row.money = money.money;
    row.moneyType = money.moneyType;
    row.caption = money.caption;

    if (options.showDate)
        row.date = (options.fullDate ? time2Date(bill.time) : time2ShortDate(bill.time)) + QLatin1Char(' ');
    row.flagLabel = flagLabel(bill);
    if (bill.hasImages()) {
        row.hasImage = true;
        row.imageUrl = BillImageItem::thumbUrl(bill.images->first());
    }
    // Without the hook the id is empty, so a bill with a non-empty userid gets the member icon.
    const QString me = CoreHooks::userId ? CoreHooks::userId() : QString();
    row.memberIcon = bill.userid != me;
    row.notSynced = bill.status == Bill::kStatusChanged && !isNetworkPeakPeriod();
    if (bill.remark && !bill.remark->isEmpty())
        row.remark = bill.remark;

    if (options.asset && bill.bookName && !bill.bookName->isEmpty())
        row.bookBadge = *bill.bookName;

    // Has to follow the assignments above, since hasSecondLine() reads the date, flag, image,
    // member and remark fields.
    const bool second = row.hasSecondLine();
    const bool caption = !row.caption.isEmpty();
    if (!second && !caption)
        row.layout = BillRowLayout::OneLine;
    else if (!second)
        row.layout = BillRowLayout::CaptionColumn;
    else if (!caption)
        row.layout = BillRowLayout::SecondLine;
    else
        row.layout = BillRowLayout::Full;
    if (row.layout == BillRowLayout::OneLine)
        row.bookBadge.clear();
    // Beside a remark part, a caption of 10 characters keeps its natural width and one of 11 takes
    // the rest; with no remark part it takes the rest at any length.
    row.captionTakesRest = !row.hasRemarkPart() || row.caption.size() > kShortCaption;

    // The caller's border wins over the rounding for the last bill of a group.
    if (options.border)
        row.border = options.border;
    else if (bill.isGroupLast)
        row.border = CornerRadii::bottom(8);
    row.withDivider = options.withDivider;
    row.canClick = options.canClick;
    return row;
}

} // namespace zv
