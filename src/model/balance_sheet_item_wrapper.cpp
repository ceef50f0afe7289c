/*
 * Tells balance sheet rows apart and gives their log text. Equality and qHash branch in the same
 * order, so equal rows hash alike: group headers by type, sub-group headers by subType, item rows
 * through their snapshot. isLast takes no part in either.
 */
#include "model/balance_sheet_item_wrapper.h"

#include "i18n/s.h"

#include <QHashFunctions>

namespace zv {

QString BalanceSheetItemWrapper::getSubTypeName(int subType)
{
    switch (subType) {
    case 11:
        return S::balance_sheet_asset_cash();
    case 12:
        return S::balance_sheet_asset_receivable();
    default:
        return QString();
    }
}

QString BalanceSheetItemWrapper::toString() const
{
    return QStringLiteral("type=") + QString::number(type) + QStringLiteral(";subType=") +
           QString::number(subType) + QStringLiteral(";snap=") +
           (snap ? snap->toString() : QStringLiteral("null"));
}

bool BalanceSheetItemWrapper::operator==(const BalanceSheetItemWrapper& other) const
{
    // An item row without a snapshot equals only itself, and only through this shortcut.
    if (this == &other)
        return true;
    if (isGroupHeader() && other.isGroupHeader())
        return type == other.type;
    if (isSubGroupHeader() && other.isSubGroupHeader())
        return subType == other.subType;
    // Copies of one item row share their snapshot: they stand for the same row.
    return type == kTypeItem && other.type == kTypeItem && snap && snap == other.snap;
}

size_t qHash(const BalanceSheetItemWrapper& row, size_t seed)
{
    if (row.isGroupHeader())
        return ::qHash(row.type, seed);
    if (row.isSubGroupHeader())
        return ::qHash(row.subType, seed);
    // Two snapshots of one asset share a hash but still compare unequal.
    return ::qHash(row.snap ? row.snap->assetId : qint64(-1), seed);
}

} // namespace zv
