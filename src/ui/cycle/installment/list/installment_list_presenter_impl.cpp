/*
 * Feeds the installment list from two sources, the local table and the server, and supplies the
 * sort order it opens with. The base presenter gets these as callbacks in one `Source` and decides
 * when to run them; this class keeps no state of its own.
 */
#include "ui/cycle/installment/list/installment_list_presenter_impl.h"

#include "core/kv.h"
#include "db/installment_dao.h"
#include "net/api/installment_api.h"

#include <QDebug>

namespace zv {

// `storedSort()` runs before the base exists, which works because it is static and reads only the
// key-value store.
InstallmentListPresenterImpl::InstallmentListPresenterImpl(InstallmentListView* view, QObject* viewObject)
    : CycleListPresenter(
          view, viewObject, storedSort(),
          Source{kSortKey, kRefreshKey, QStringLiteral("installment plans"), &readTable,
                 [](const QString& userId, const SortFilter& sort) {
                     return InstallmentAPI().list(userId, sort);
                 },
                 [](const QList<Installment>& plans) { return InstallmentDao().saveAll(plans, true); }})
{
}

SortFilter InstallmentListPresenterImpl::storedSort()
{
    // Only a known type is kept; anything else is the default order.
    const std::optional<SortFilter> stored = SortFilter::parse(KV::getUserString(kSortKey));
    // A stored type of 6 gives `SortFilter(0, false)`: the stored direction is dropped along with
    // the type.
    if (!stored || stored->sortType < 0 || stored->sortType > 5)
        return SortFilter(0, false);
    return *stored;
}

std::optional<QList<Installment>> InstallmentListPresenterImpl::readTable(const QString& userId,
                                                                          const SortFilter& sort)
{
    DbResult<QList<Installment>> read = InstallmentDao().listSorted(userId, sort.sortType, sort.asc);
    // A failed read gives nullopt, so the caller can tell it from a user without plans, who gets
    // an empty list.
    if (!read) {
        qWarning().noquote() << "installment plans not read:" << read.error();
        return std::nullopt;
    }
    return read.value();
}

} // namespace zv
