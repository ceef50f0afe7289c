/*
 * Hands CycleListPresenter the parts that differ for recurring bills: the storage keys, a name,
 * and functions that read the local table, fetch from the server and save what was fetched. The
 * base class receives them in one Source, along with the sort to begin with. Nothing here calls
 * these functions directly.
 */
#include "ui/cycle/repeattask/list/repeat_task_list_presenter_impl.h"

#include "core/kv.h"
#include "db/repeat_task_dao.h"
#include "net/api/repeat_task_api.h"

#include <QDebug>

namespace zv {

// storedSort() runs before the base class is constructed, so it has to stay static and must not
// use the object.
RepeatTaskListPresenterImpl::RepeatTaskListPresenterImpl(RepeatTaskListView* view, QObject* viewObject)
    : CycleListPresenter(
          view, viewObject, storedSort(),
          Source{kSortKey, kRefreshKey, QStringLiteral("recurring bills"), &readTable,
                 [](const QString& userId, const SortFilter& sort) {
                     return RepeatTaskAPI().list(userId, sort);
                 },
                 [](const QList<RepeatTask>& tasks) { return RepeatTaskDao().saveAll(tasks, true); }})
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
        // No value means the read failed; a user without templates gives an empty list, which is a
        // successful read.
        return std::nullopt;
    }
    return read.value();
}

} // namespace zv
