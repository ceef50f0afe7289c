/*
 * Holds the records of one pack and reads them synchronously on `load`. The pack row given at
 * construction supplies the pack id and account id for each read. Listeners get `changed` after
 * success and failure alike, once the flags and the list are final.
 */
#include "ui/bill/baoxiao_pack_detail_state.h"

#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"

#include <QDebug>

namespace zv {

BaoxiaoPackDetailState::BaoxiaoPackDetailState(Bill packRow, QObject* parent)
    : QObject(parent), m_packRow(std::move(packRow))
{
}

void BaoxiaoPackDetailState::load()
{
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    DbResult<QList<Bill>> read = BillDao().listByPackId(uid, m_packRow.packId, m_packRow.assetid);
    // Set on failure too: loaded means a read was tried, and `failed` tells an unreadable pack
    // from an empty one.
    m_loaded = true;
    if (!read) {
        qWarning().noquote() << "reimbursement pack read failed:" << read.error();
        m_failed = true;
        m_records.clear();
    } else {
        m_failed = false;
        m_records = std::move(read).value();
        Bill::sortBySourceBillTimeDesc(m_records);
    }
    Q_EMIT changed();
}

QString BaoxiaoPackDetailState::title() const
{
    const qsizetype n = m_records.size();
    // Five records give the plain title, six the counted one.
    if (n > kCountInTitleAbove)
        return countedTitle(S::ed_baoxiao_pack_detail(), QString::number(n));
    return S::ed_baoxiao_pack_detail();
}

} // namespace zv
