#pragma once

#include "model/filter/sort_filter.h"
#include "model/installment.h"
#include "ui/cycle/installment/list/installment_list_contract.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <optional>

namespace zv {

/// The table and server work of the installment list, under the same rules
/// as the recurring-bill list: the first load (and the first after
/// `refreshLocal`) shows the table and asks the server only for an empty
/// table or an expired two-hour stamp, later loads ask the server at once; a
/// server list replaces the table, a failed one changes nothing. Only the
/// newest server reply for the same user is shown.
class InstallmentListPresenterImpl final
{
public:
    static inline const QString kSortKey = QStringLiteral("installment_sort");
    static inline const QString kRefreshKey = QStringLiteral("installment_ref_time_");
    static constexpr qint64 kRefreshIntervalMs = 7'200'000;

    InstallmentListPresenterImpl(InstallmentListView* view, QObject* viewObject);

    QCoro::Task<void> loadList();
    /// Reads the table in the new order, shows it and stores the order.
    void sort(int sortType, bool asc);
    void refreshLocal() { m_loaded = false; }

    const SortFilter& sortFilter() const { return m_sort; }
    bool isLoaded() const { return m_loaded; }

    /// The stored order of the signed-in user: its type when it is one of
    /// 0 to 5, else creation time; descending when missing or unreadable.
    static SortFilter storedSort();
    static std::optional<QList<Installment>> readTable(const QString& userId, const SortFilter& sort);

private:
    QCoro::Task<void> loadFromAPI();
    void deliver(const std::optional<QList<Installment>>& plans);

    InstallmentListView* m_view;
    QPointer<QObject> m_viewObject;
    SortFilter m_sort;
    bool m_loaded = false;
    quint64 m_lastRequest = 0;
};

} // namespace zv
