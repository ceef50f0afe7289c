#include "db/asset_month_bill_source.h"

#include "core/date_utils.h"
#include "db/bill_dao.h"

#include <algorithm>

namespace zv {

QList<qint64> AssetMonthBillSource::monthHeads()
{
    DbResult<QList<qint64>> heads = BillDao().assetMonthHeads(m_userId, m_assetId);
    return heads.ok() ? std::move(heads).value() : QList<qint64>();
}

QList<Bill> AssetMonthBillSource::billsOfMonth(qint64 head)
{
    // Like the whole list, no bill at time 0 or before.
    const qint64 first = std::max<qint64>(getStartOfMonth(head), BillDao::kFirstBillSec);
    DbResult<QList<Bill>> bills =
        BillDao().listByAsset(m_userId, m_assetId, first, getStartOfNextMonth(head) - 1);
    return bills.ok() ? std::move(bills).value() : QList<Bill>();
}

} // namespace zv
