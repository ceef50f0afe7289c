/*
 * Reads one import batch and signals when its content has been replaced. flipSort goes through
 * load, so a new order reaches listeners the same way as new bills.
 */
#include "ui/bill/list/bill_list_by_import_pack_state.h"

#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"

#include <QDebug>

namespace zv {

BillListByImportPackState::BillListByImportPackState(qint64 packId, QObject* parent)
    : QObject(parent), m_packId(packId), m_list(std::make_unique<RangeBillListDay>(true))
{
}

BillListByImportPackState::~BillListByImportPackState() = default;

void BillListByImportPackState::load()
{
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    DbResult<QList<Bill>> read = BillDao().listByPackId(uid, m_packId, std::nullopt, m_newestFirst);
    if (!read) {
        qWarning().noquote() << "import batch: the bills could not be read:" << read.error();
        return;
    }
    m_list->refresh(read.value());
    // Set before the signal: until it is true, list() returns null and title() counts zero bills,
    // and a slot may call both.
    m_loaded = true;
    Q_EMIT changed();
}

void BillListByImportPackState::flipSort()
{
    m_newestFirst = !m_newestFirst;
    load();
}

QString BillListByImportPackState::title() const
{
    const qsizetype n = m_loaded ? m_list->bills.size() : 0;
    // Five bills leave the plain title; six add the count.
    if (n > kCountInTitleAbove)
        return countedTitle(S::import_pack_detail(), QString::number(n));
    return S::import_pack_detail();
}

} // namespace zv
