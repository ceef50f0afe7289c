#include "ui/export/export_account_names.h"

#include "db/asset_dao.h"

namespace zv {

DbResult<ExportAccountNames> ExportAccountNames::read(const QString& userId)
{
    const DbResult<QList<Asset>> assets =
        AssetDao().listAll({QStringLiteral("userid")}, {TableAccess::userArg(userId)});
    if (!assets)
        return DbError{assets.error()};
    QHash<qint64, QString> names;
    names.reserve(assets.value().size());
    for (const Asset& asset : assets.value())
        names.insert(asset.assetId, asset.name);
    return ExportAccountNames(std::move(names));
}

QPair<qint64, qint64> ExportAccountNames::accountIds(const Bill& bill)
{
    switch (bill.type) {
    case Bill::kTransfer:
    case Bill::kCreditRepay:
        return {bill.fromid, bill.targetid};
    // The debt or loan account pays out into the receiving account.
    case Bill::kDebtReceive:
    case Bill::kDebtBorrow:
        return {bill.assetid, bill.targetid};
    // The paying account pays into the debt or loan account.
    case Bill::kDebtLend:
    case Bill::kDebtRepay:
        return {bill.fromid, bill.assetid};
    // Interest is spent from, or received into, the account; the debt or
    // loan it belongs to comes second.
    case Bill::kDebtInterestOut:
    case Bill::kDebtInterestIn:
        return {bill.assetid, bill.fromid};
    default:
        return {bill.assetid, -1};
    }
}

void ExportAccountNames::fill(Bill& bill) const
{
    const auto [first, second] = accountIds(bill);
    const auto fillOne = [this](std::optional<QString>& text, qint64 id) {
        if (text && !text->isEmpty())
            return;
        const auto found = m_names.constFind(id);
        if (id > 0 && found != m_names.constEnd())
            text = *found;
    };
    fillOne(bill.fromact, first);
    fillOne(bill.targetact, second);
}

} // namespace zv
