#include "ui/cycle/installment/list/installment_list_presenter_impl.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/installment_dao.h"
#include "net/api/installment_api.h"

#include <QDebug>

namespace zv {

namespace {

QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

InstallmentListPresenterImpl::InstallmentListPresenterImpl(InstallmentListView* view, QObject* viewObject)
    : m_view(view), m_viewObject(viewObject), m_sort(storedSort())
{
}

SortFilter InstallmentListPresenterImpl::storedSort()
{
    // Only a known type is kept; anything else is the default order.
    const std::optional<SortFilter> stored = SortFilter::parse(KV::getUserString(kSortKey));
    if (!stored || stored->sortType < 0 || stored->sortType > 5)
        return SortFilter(0, false);
    return *stored;
}

std::optional<QList<Installment>> InstallmentListPresenterImpl::readTable(const QString& userId,
                                                                          const SortFilter& sort)
{
    DbResult<QList<Installment>> read = InstallmentDao().listSorted(userId, sort.sortType, sort.asc);
    if (!read) {
        qWarning().noquote() << "installment plans not read:" << read.error();
        return std::nullopt;
    }
    return read.value();
}

void InstallmentListPresenterImpl::deliver(const std::optional<QList<Installment>>& plans)
{
    if (m_viewObject)
        m_view->onGetList(plans);
}

QCoro::Task<void> InstallmentListPresenterImpl::loadList()
{
    if (!m_loaded) {
        const std::optional<QList<Installment>> local = readTable(currentUserId(), m_sort);
        deliver(local);
        m_loaded = true;
        if (local && !local->isEmpty() && !isExpired(kRefreshKey, kRefreshIntervalMs))
            co_return;
    }
    co_await loadFromAPI();
}

QCoro::Task<void> InstallmentListPresenterImpl::loadFromAPI()
{
    const QString uid = currentUserId();
    if (uid.isEmpty()) {
        // Nobody to ask the server for; the refresh still ends.
        deliver(std::nullopt);
        co_return;
    }
    const quint64 request = ++m_lastRequest;
    QPointer<QObject> viewObject = m_viewObject;
    auto call = InstallmentAPI().list(uid, m_sort);
    const APIResult result = co_await std::move(call);
    if (!viewObject)
        co_return;
    if (request != m_lastRequest || currentUserId() != uid || !result.isSuccess()) {
        // Failed, or a newer request or another user owns the list now.
        deliver(std::nullopt);
        co_return;
    }
    const QList<Installment> plans = result.dataAs<QList<Installment>>();
    recordExpire(kRefreshKey);
    if (const DbResult<void> saved = InstallmentDao().saveAll(plans, true); !saved)
        qWarning().noquote() << "installment plans not stored:" << saved.error();
    deliver(plans);
}

void InstallmentListPresenterImpl::sort(int sortType, bool asc)
{
    m_sort = SortFilter(sortType, asc);
    deliver(readTable(currentUserId(), m_sort));
    KV::saveUserString(kSortKey, m_sort.getValue());
}

} // namespace zv
