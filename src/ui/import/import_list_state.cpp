/*
 * Keeps the user's import batches in step with the server. load() fetches them and hands them to
 * setPacks(), while remove() deletes one on the server first and touches the list and the local
 * bills only on success. Both coroutines may outlive the object, so after an await they reach
 * members only through a guarded pointer.
 */
#include "ui/import/import_list_state.h"

#include "core/event_bus.h"
#include "db/bill_dao.h"
#include "net/account_manager.h"
#include "net/api/import_api.h"

#include <QPointer>

namespace zv {

ImportListState::ImportListState(QObject* parent) : QObject(parent) {}

QCoro::Task<void> ImportListState::load()
{
    QPointer<ImportListState> self(this);
    QCoro::Task<APIResult> task = ImportAPI().packs(AccountManager::instance().userId());
    const APIResult result = co_await std::move(task);
    if (!self || !result.isSuccess())
        co_return;
    setPacks(result.dataAs<QList<ImportPack>>());
}

void ImportListState::setPacks(const QList<ImportPack>& packs)
{
    m_packs = packs;
    emit changed();
}

QCoro::Task<void> ImportListState::remove(ImportPack pack, std::function<void(bool)> busy)
{
    QPointer<ImportListState> self(this);
    // Read before the await, so the server call and the local deletion use the same account.
    const QString userId = AccountManager::instance().userId();
    if (busy)
        busy(true);
    QCoro::Task<APIResult> task = ImportAPI().deletePack(userId, pack.id);
    const APIResult result = co_await std::move(task);
    if (result.isSuccess()) {
        if (self) {
            // Matches by id, because a reload during the await may have replaced the list.
            m_packs.removeIf([&pack](const ImportPack& p) { return p.id == pack.id; });
            emit changed();
        }
        // The server has dropped the bills; the local copies go whether or not the page is still open.
        (void)BillDao().deleteImportList(userId, pack.id);
        EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    }
    // Runs on success and on refusal, even when this object is gone, so the callback has to guard
    // what it captures.
    if (busy)
        busy(false);
}

} // namespace zv
