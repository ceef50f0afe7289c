/*
 * Decides whether a list comes from the local table, the server or both, and hands it to the view.
 * loadList() is the entry: it shows the local rows, then may go on to loadFromAPI(), which stores
 * the reply through saveList() before showing it. Failed reads, writes and requests are never
 * reported to the view.
 */
#include "ui/asset/debtloan/home/debt_loan_home_presenter_impl.h"

#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "net/api/asset_api.h"
#include "ui/asset/debtloan/home/debt_loan_home_view.h"

#include <QDebug>

namespace zv {

namespace {

QString debtLoanHomeUserId()
{
    // An unset hook counts as signed out, the same as an empty id.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

DebtLoanHomePresenterImpl::DebtLoanHomePresenterImpl(int stype, int status, QObject* viewObject,
                                                     DebtLoanHomeView* view)
    : m_stype(stype), m_status(status), m_viewObject(viewObject), m_view(view)
{
}

QString DebtLoanHomePresenterImpl::refreshTimeKey() const
{
    // Kind and status are both in the key, so a fresh open list does not hold back the finished
    // one.
    return QStringLiteral("last_refresh_debtloan_home_%1_%2").arg(m_stype).arg(m_status);
}

QCoro::Task<void> DebtLoanHomePresenterImpl::loadList(bool force, bool isDebt, int status)
{
    if (!force) {
        const QList<Asset> local = loadFromDB(isDebt, status);
        show(local);
        if (!local.isEmpty() && !isExpired(refreshTimeKey(), kRefreshIntervalMs))
            co_return;
    }
    if (debtLoanHomeUserId().isEmpty()) {
        // Signed out there is no server list to ask for; a pull still shows
        // what the table holds.
        if (force)
            show(loadFromDB(isDebt, status));
        co_return;
    }
    auto task = loadFromAPI(status);
    co_await std::move(task);
}

QList<Asset> DebtLoanHomePresenterImpl::loadFromDB(bool isDebt, int status) const
{
    const DbResult<QList<Asset>> rows =
        AssetDao().listDebtLoan(debtLoanHomeUserId(), isDebt, status == Asset::kStatusFinished);
    if (!rows.ok()) {
        qWarning() << "debt and loan list not read:" << rows.error();
        // loadList() takes a failed read for an empty list and so turns to the server.
        return {};
    }
    return rows.value();
}

QCoro::Task<void> DebtLoanHomePresenterImpl::loadFromAPI(int status)
{
    const QString userId = debtLoanHomeUserId();
    const quint64 request = ++m_nextRequest;
    QPointer<QObject> viewObject = m_viewObject;
    auto call = AssetAPI().listLoan(userId, m_stype, status);
    const APIResult result = co_await std::move(call);
    // The presenter lives in its view: nothing of it is left to touch.
    if (!viewObject)
        co_return;
    // If request 2 is taken first, a late reply 1 is dropped as 1 < 2. A failed reply does not
    // raise the mark, so an older good one can still be used. A reply for a user who has since
    // changed is dropped too.
    if (!result.isSuccess() || request < m_takenRequest || debtLoanHomeUserId() != userId)
        co_return;
    m_takenRequest = request;
    QList<Asset> list = result.dataAs<QList<Asset>>();
    // Stored first, because saveList() swaps in the rows as stored; if the write fails, the
    // server's own list is shown.
    saveList(list);
    show(list);
}

bool DebtLoanHomePresenterImpl::saveList(QList<Asset>& list) const
{
    const DbResult<QList<Asset>> saved =
        AssetDao().replaceDebtLoanList(debtLoanHomeUserId(), m_stype, m_status, list);
    if (!saved.ok()) {
        qWarning() << "debt and loan list not stored:" << saved.error();
        return false;
    }
    list = saved.value();
    recordExpire(refreshTimeKey());
    return true;
}

void DebtLoanHomePresenterImpl::show(const QList<Asset>& list)
{
    // The raw view pointer has no guard of its own; the guarded object tells whether it may be
    // used.
    if (m_viewObject && m_view)
        m_view->updateList(list);
}

} // namespace zv
