#pragma once

#include "model/filter/sort_filter.h"
#include "model/repeat_task.h"
#include "ui/cycle/repeattask/list/repeat_task_list_contract.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <optional>

namespace zv {

/// The table and server work of the recurring-bill list. The first refresh
/// (and the first after `refreshLocal`) shows the table and asks the server
/// only when it is empty or the two-hour stamp has run out; later refreshes
/// ask the server at once. A server list replaces the table; a failed one
/// leaves table, stamp and shown list alone. Server requests carry a
/// number, so only the newest reply for the same user is shown.
class RepeatTaskListPresenterImpl final
{
public:
    static inline const QString kSortKey = QStringLiteral("repeattask_sort");
    static inline const QString kRefreshKey = QStringLiteral("repeat_ref_time_");
    static constexpr qint64 kRefreshIntervalMs = 7'200'000;

    /// Reads the sort from the settings store; `viewObject` guards the view.
    RepeatTaskListPresenterImpl(RepeatTaskListView* view, QObject* viewObject);

    QCoro::Task<void> startRefresh();
    /// Reads the table in the new order, shows it and stores the order.
    void sort(int sortType, bool asc);
    void refreshLocal() { m_loaded = false; }

    const SortFilter& sortFilter() const { return m_sort; }
    bool isLoaded() const { return m_loaded; }

    /// The stored order of the signed-in user; creation time descending when
    /// it is missing or not readable.
    static SortFilter storedSort();
    /// The table column of a sort type; creation time for an unknown one.
    static QString orderColumn(int sortType);
    /// The user's templates from the table in that order; none when the read failed.
    static std::optional<QList<RepeatTask>> readTable(const QString& userId, const SortFilter& sort);

private:
    QCoro::Task<void> loadFromAPI();
    void deliver(const std::optional<QList<RepeatTask>>& tasks);

    RepeatTaskListView* m_view;
    QPointer<QObject> m_viewObject;
    SortFilter m_sort;
    bool m_loaded = false;
    quint64 m_lastRequest = 0;
};

} // namespace zv
