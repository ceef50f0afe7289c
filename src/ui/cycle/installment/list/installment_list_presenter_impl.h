#pragma once

#include "model/filter/sort_filter.h"
#include "model/installment.h"
#include "ui/cycle/cycle_list_presenter.h"
#include "ui/cycle/installment/list/installment_list_contract.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace zv {

/// The table and server work of the installment list, under the rules of
/// `CycleListPresenter`.
class InstallmentListPresenterImpl final : public CycleListPresenter<Installment, InstallmentListView>
{
public:
    static inline const QString kSortKey = QStringLiteral("installment_sort");
    static inline const QString kRefreshKey = QStringLiteral("installment_ref_time_");

    InstallmentListPresenterImpl(InstallmentListView* view, QObject* viewObject);

    QCoro::Task<void> loadList() { return load(); }

    /// The stored order of the signed-in user: its type when it is one of
    /// 0 to 5, else creation time; descending when missing or unreadable.
    static SortFilter storedSort();
    static std::optional<QList<Installment>> readTable(const QString& userId, const SortFilter& sort);
};

} // namespace zv
