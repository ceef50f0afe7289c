#pragma once

#include "model/stat/time_range_statistics.h"
#include "ui/statistics/stat_contract.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/statistics/stat_presenter_impl.h"

#include <QObject>
#include <optional>

namespace zv {

/// What the statistics page shows and its rules: the shared selection
/// (`StatPageState`), the statistics of the newest load, sorted, and which
/// kind of categories the pie and the rows show (0 spending, 1 income).
///
/// Every change of the reload counter reloads once. A result whose list of
/// the shown kind is empty flips the kind (also when the other list is
/// empty too), then `changed` asks the page to rebuild.
class BillStatPageState final : public QObject, public StatView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillStatPageState)

public:
    /// Opens on `period` when given, else on the current month.
    explicit BillStatPageState(const std::optional<DateFilter>& period = std::nullopt, QObject* parent = nullptr);
    ~BillStatPageState() override;

    StatPageState& selection() { return m_selection; }
    StatPresenterImpl& presenter() { return m_presenter; }
    const TimeRangeStatistics& statistics() const { return m_statistics; }
    int categoryKind() const { return m_kind; }
    /// Number of results applied so far (tests and the bench).
    int dataCount() const { return m_dataCount; }
    /// Bills of earlier results still waiting to be freed (tests).
    qsizetype releasePending() const;

    /// Loads the statistics of the selection.
    void refresh();
    /// A kind chosen on the category pie: rebuilds without a reload.
    void setCategoryKind(int kind);
    /// The categories of the shown kind, in the sorted order.
    QList<CategoryStat> shownCategories() const;
    /// The total the category shares are taken of.
    double categoryTotal() const;
    /// Whether the ledger-range hint shows: a month period of more than one
    /// ledger without a shared configuration.
    bool showsRangeHint() const;

    void onGetData(TimeRangeStatistics statistics) override;

Q_SIGNALS:
    /// New statistics or another kind: the page rebuilds its list.
    void changed();

private:
    /// Queues releaseSome for a later turn unless it is queued or nothing waits.
    void queueRelease();
    /// Frees a slice of the earlier results' bills, then queues the next turn.
    void releaseSome();

    /// Bills freed per event-loop turn: about a millisecond of work.
    static constexpr qsizetype kReleasedPerTurn = 2000;

    StatPageState m_selection;
    StatPresenterImpl m_presenter;
    TimeRangeStatistics m_statistics;
    int m_kind = 0;
    int m_dataCount = 0;
    /// Bill lists of earlier results, freed in slices after the page is drawn.
    QList<QList<Bill>> m_released;
    bool m_releaseQueued = false;
};

} // namespace zv
