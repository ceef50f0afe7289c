/*
 * Reads the unsynced bills, groups them by day and announces each successful read through
 * `changed`.
 */
#include "ui/settings/unsync_bill_list_state.h"

#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"

#include <QDebug>

namespace zv {

UnSyncBillListState::UnSyncBillListState(QObject* parent) : QObject(parent) {}

UnSyncBillListState::~UnSyncBillListState() = default;

void UnSyncBillListState::load()
{
    DbResult<QList<Bill>> bills = BillDao().listUnSync(CoreHooks::userId(), kLimit);
    if (!bills) {
        qWarning().noquote() << "unsynced bills:" << bills.error();
        return;
    }
    // The new list is filled before it replaces the old one. That replacement destroys the old
    // list, so a pointer from `list` must be fetched again after `changed`.
    auto list = std::make_unique<RangeBillListDay>(false);
    list->refresh(std::move(bills.value()));
    m_list = std::move(list);
    Q_EMIT changed();
}

QString UnSyncBillListState::title() const
{
    // Before the first load the count is 0, which gives the plain title.
    const int count = billCount();
    return count > 0 ? countedTitle(S::title_un_sync_bills(), QString::number(count))
                     : S::title_un_sync_bills();
}

} // namespace zv
