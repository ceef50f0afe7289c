#include "ui/cycle/repeattask/list/repeat_task_list_presenter_impl.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/repeat_task_dao.h"
#include "net/api/repeat_task_api.h"

#include <QDebug>

namespace zv {

namespace {

QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

RepeatTaskListPresenterImpl::RepeatTaskListPresenterImpl(RepeatTaskListView* view, QObject* viewObject)
    : m_view(view), m_viewObject(viewObject), m_sort(storedSort())
{
}

SortFilter RepeatTaskListPresenterImpl::storedSort()
{
    return SortFilter::parse(KV::getUserString(kSortKey)).value_or(SortFilter(0, false));
}

QString RepeatTaskListPresenterImpl::orderColumn(int sortType)
{
    switch (sortType) {
    case 1:
        return QStringLiteral("status");
    case 2:
        return QStringLiteral("count");
    case 3:
        return QStringLiteral("type");
    default:
        return QStringLiteral("createtime");
    }
}

std::optional<QList<RepeatTask>> RepeatTaskListPresenterImpl::readTable(const QString& userId,
                                                                        const SortFilter& sort)
{
    ListOptions options;
    options.orderCols = {OrderByCol{orderColumn(sort.sortType), sort.asc}};
    DbResult<QList<RepeatTask>> read =
        RepeatTaskDao().listAll({QStringLiteral("userid")}, {TableAccess::userArg(userId)}, options);
    if (!read) {
        qWarning().noquote() << "recurring bills not read:" << read.error();
        return std::nullopt;
    }
    return read.value();
}

void RepeatTaskListPresenterImpl::deliver(const std::optional<QList<RepeatTask>>& tasks)
{
    if (m_viewObject)
        m_view->onGetList(tasks);
}

QCoro::Task<void> RepeatTaskListPresenterImpl::startRefresh()
{
    if (!m_loaded) {
        const std::optional<QList<RepeatTask>> local = readTable(currentUserId(), m_sort);
        deliver(local);
        m_loaded = true;
        if (local && !local->isEmpty() && !isExpired(kRefreshKey, kRefreshIntervalMs))
            co_return;
    }
    co_await loadFromAPI();
}

QCoro::Task<void> RepeatTaskListPresenterImpl::loadFromAPI()
{
    const QString uid = currentUserId();
    if (uid.isEmpty()) {
        // Nobody to ask the server for; the refresh still ends.
        deliver(std::nullopt);
        co_return;
    }
    const quint64 request = ++m_lastRequest;
    QPointer<QObject> viewObject = m_viewObject;
    auto call = RepeatTaskAPI().list(uid, m_sort);
    const APIResult result = co_await std::move(call);
    if (!viewObject)
        co_return;
    if (request != m_lastRequest || currentUserId() != uid || !result.isSuccess()) {
        // Failed, or a newer request or another user owns the list now.
        deliver(std::nullopt);
        co_return;
    }
    const QList<RepeatTask> tasks = result.dataAs<QList<RepeatTask>>();
    recordExpire(kRefreshKey);
    if (const DbResult<void> saved = RepeatTaskDao().saveAll(tasks, true); !saved)
        qWarning().noquote() << "recurring bills not stored:" << saved.error();
    deliver(tasks);
}

void RepeatTaskListPresenterImpl::sort(int sortType, bool asc)
{
    m_sort = SortFilter(sortType, asc);
    deliver(readTable(currentUserId(), m_sort));
    KV::saveUserString(kSortKey, m_sort.getValue());
}

} // namespace zv
