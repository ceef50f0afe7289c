/*
 * Maps a bill's type, flags and links to what the preview shows, without state of its own. Apart
 * from `accountsToJump`, which queries the account table, the methods work only on the objects
 * passed in. The bound-bill methods belong together: one decides on the section's title, another
 * lists the ids to read for it.
 */
#include "ui/bill/preview/bill_preview_logic.h"

#include "core/server_host_config.h"
#include "db/asset_dao.h"
#include "i18n/s.h"

namespace zv {

QString BillPreviewLogic::title(const Bill& bill)
{
    if (bill.type == Bill::kRefund)
        return S::bill_preview_title_refund();
    if (bill.type == Bill::kBaoxiaoRecord)
        return S::bill_preview_title_ed_baoxiao();
    return S::bill_preview_title();
}

QString BillPreviewLogic::moneyLabel(const Bill& bill)
{
    if (bill.type == Bill::kCreditRepay)
        return S::title_pay_money();
    if (bill.type == Bill::kTransfer)
        return S::tranfser_money();
    return S::money();
}

// Both flags together have a text of their own, so that case is tested before the single ones.
std::optional<QString> BillPreviewLogic::flagLabel(const Bill& bill)
{
    const bool notCount = bill.isNotCount();
    const bool notBudget = bill.isNotBudget();
    if (notCount && notBudget)
        return S::bill_flag_both();
    if (notCount)
        return S::bill_flag_not_count_short();
    if (notBudget)
        return S::bill_flag_not_budget_short();
    return std::nullopt;
}

QString BillPreviewLogic::accountLabel(const Bill& bill)
{
    switch (bill.type) {
    case Bill::kSpend:
    case Bill::kBaoxiao:
    case Bill::kDebtInterestOut:
        return S::spend_asset();
    case Bill::kIncome:
    case Bill::kBaoxiaoRecord:
        return S::baoxiao_in_assest();
    default:
        return S::common_asset();
    }
}

QString BillPreviewLogic::timeLabel(const Bill& bill)
{
    return bill.type == Bill::kBaoxiaoRecord ? S::baoxiao_time() : S::time();
}

std::optional<BillPreviewLogic::SourceRow> BillPreviewLogic::sourceRow(const Bill& bill, bool signedIn)
{
    // The pack id is tested first, so a bill with a recurring or installment platform still gets
    // no row when its pack id is 0 or less.
    if (!signedIn || bill.packId <= 0)
        return std::nullopt;
    if (bill.platform == Bill::kSourceInstallment)
        return SourceRow{S::installment_list_title(), 0};
    if (bill.platform == Bill::kSourceRepeat || bill.platform == Bill::kSourceRepeatOld)
        return SourceRow{S::repeattask_list_title(), 1};
    return std::nullopt;
}

// Debt bills name only the id fields that count for their type, while other types offer all three.
// Unset ids are not filtered out here; they simply match no row unless an account has that id.
QList<qint64> BillPreviewLogic::accountJumpIds(const Bill& bill)
{
    switch (bill.type) {
    case Bill::kDebtReceive:
        return {bill.assetid, bill.targetid};
    case Bill::kDebtRepay:
        return {bill.fromid, bill.assetid};
    case Bill::kDebtInterestOut:
    case Bill::kDebtInterestIn:
        return {bill.assetid};
    default:
        return {bill.assetid, bill.fromid, bill.targetid};
    }
}

// Marks and arguments must stay in the same order: the user id first, then the ids. Three ids give
// "(id=? OR id=? OR id=?)" with four arguments in total. The brackets keep the user condition in
// force for each id, as AND binds tighter than OR.
DbResult<QList<Asset>> BillPreviewLogic::accountsToJump(const Bill& bill, const QString& userId)
{
    const QList<qint64> ids = accountJumpIds(bill);
    QStringList marks;
    QVariantList args{TableAccess::userArg(userId)};
    for (qint64 id : ids) {
        marks << QStringLiteral("id=?");
        args << id;
    }
    ListOptions options;
    // The entries are whole conditions that bring their own "=?", not bare column names.
    options.whereEquals = false;
    return AssetDao().listAll({QStringLiteral("userid=?"),
                               QLatin1Char('(') + marks.join(QStringLiteral(" OR ")) + QLatin1Char(')')},
                              args, options);
}

QString BillPreviewLogic::accountIcon(const Asset& asset)
{
    // The loan subtype is tested first, so it wins over the debt type for an account that has
    // both. An account without an icon gives an empty string.
    if (asset.stype == Asset::kSTypeLoan)
        return ServerHostConfig::getResUrl(QStringLiteral("ic_asset_loan.svg"));
    if (asset.type == Asset::kTypeDebtLoan)
        return ServerHostConfig::getResUrl(QStringLiteral("ic_asset_debt.svg"));
    return asset.icon.value_or(QString());
}

qint64 BillPreviewLogic::sourceBillId(const Bill& bill)
{
    if (!bill.extra)
        return -1;
    if (bill.type == Bill::kRefund)
        return bill.extra->refundsid;
    if (bill.type == Bill::kBaoxiaoRecord)
        return bill.extra->bxsid;
    return -1;
}

// Looks only at the reimbursed and refunded states, whereas `boundBillIds` also checks the bill's
// type and the older form. A section can thus have a title and no ids.
std::optional<QString> BillPreviewLogic::boundSectionTitle(const Bill& bill)
{
    const bool reimbursed = bill.hasBaoxiaoedCompat();
    const bool refunded = bill.hasRefunded();
    if (reimbursed && refunded)
        return S::baoxiao_ed_refund_title_records();
    if (reimbursed)
        return S::baoxiao_ed_title_records();
    if (refunded)
        return S::refund_title_records();
    return std::nullopt;
}

QList<qint64> BillPreviewLogic::boundBillIds(const Bill& bill)
{
    // Without `extra` there are no ids to read, and this early return also guards the dereferences
    // below.
    QList<qint64> ids;
    if (!bill.extra)
        return ids;
    if (bill.type == Bill::kBaoxiao && bill.hasBaoxiaoedCompat() && !bill.hasBaoxiaoedOld())
        ids << bill.extra->getBaoxiaoEDBillIds();
    if (bill.canRefund() && bill.hasRefunded())
        ids << bill.extra->getRefundBillIds();
    return ids;
}

// Two cases close the sheet: the deleted bill is the one the shown refund came from, or it is a
// sub-bill of the shown one. With a `refundsid` of 42, deleting bill 42 closes the preview.
bool BillPreviewLogic::closesOnDelete(const Bill& shown, const Bill& deleted)
{
    const qint64 source = shown.extra ? shown.extra->refundsid : -1;
    return deleted.id == source || shown.isSubBill(deleted.id);
}

} // namespace zv
