#pragma once

#include "model/filter/sort_filter.h"
#include "model/repeat_task.h"
#include "ui/cycle/cycle_list_presenter.h"
#include "ui/cycle/repeattask/list/repeat_task_list_contract.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace zv {

/// The table and server work of the recurring-bill list, under the rules
/// of `CycleListPresenter`.
class RepeatTaskListPresenterImpl final : public CycleListPresenter<RepeatTask, RepeatTaskListView>
{
public:
    static inline const QString kSortKey = QStringLiteral("repeattask_sort");
    static inline const QString kRefreshKey = QStringLiteral("repeat_ref_time_");

    /// Reads the sort from the settings store; `viewObject` guards the view.
    RepeatTaskListPresenterImpl(RepeatTaskListView* view, QObject* viewObject);

    QCoro::Task<void> startRefresh() { return load(); }

    /// The stored order of the signed-in user; creation time descending when
    /// it is missing or not readable.
    static SortFilter storedSort();
    /// The table column of a sort type; creation time for an unknown one.
    static QString orderColumn(int sortType);
    /// The user's templates from the table in that order; none when the read failed.
    static std::optional<QList<RepeatTask>> readTable(const QString& userId, const SortFilter& sort);
};

} // namespace zv
