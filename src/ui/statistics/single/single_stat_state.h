#pragma once

#include "model/billlist/abs_range_bill_list.h"
#include "model/filter/date_filter.h"
#include "ui/statistics/single/single_stat_item.h"

#include <QObject>
#include <memory>
#include <optional>

namespace zv {

class PeriodHolder;

/// The logic of a single-item statistics page: the item, the period shared
/// with the other open single-item pages, and the grouped list of the
/// item's bills loaded for it. Every change of the period and every
/// `reload` asks for a load; loads run from the event loop, each with a
/// number, and only the newest one asked for is shown, so the page keeps
/// its previous list until the new one is there.
class SingleStatState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleStatState)

public:
    explicit SingleStatState(SingleStatItem item, QObject* parent = nullptr);
    ~SingleStatState() override;

    const SingleStatItem& item() const { return m_item; }
    PeriodHolder* periodHolder() const { return m_period.get(); }
    /// The shared period as it is now.
    const DateFilter& period() const;
    /// Sets the shared period (every open single-item page follows).
    void setPeriod(const DateFilter& period);

    /// None until the first load arrived.
    const std::shared_ptr<AbsRangeBillList>& list() const { return m_list; }
    /// The period the shown list was loaded for.
    const DateFilter& shownDate() const { return m_shownDate; }
    bool hasData() const { return m_list != nullptr; }
    /// The number of the newest load asked for.
    int loadSequence() const { return m_sequence; }

    /// Asks for a load of the current period.
    void reload();

    /// A custom range or all time (neither a whole year nor a month).
    static bool isCustomFilter(const DateFilter& period);
    /// The title's second line for the period: its range's dates joined by
    /// "~", "All date" for all time, none otherwise.
    static std::optional<QString> secondTitleLine(const DateFilter& period);

Q_SIGNALS:
    /// A new list was shown.
    void loaded();
    /// The shared period changed.
    void periodChanged();

private:
    void runLoad(int sequence);

    SingleStatItem m_item;
    std::shared_ptr<PeriodHolder> m_period;
    std::shared_ptr<AbsRangeBillList> m_list;
    DateFilter m_shownDate;
    int m_sequence = 0;
};

} // namespace zv
