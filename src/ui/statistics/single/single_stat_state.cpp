/*
 * Holds the shared period and the last good list of a statistics page. A period change or a reload
 * call queues a numbered load on the event loop; runLoad reads through SingleStatLoader, stores
 * the list with its period and emits loaded.
 */
#include "ui/statistics/single/single_stat_state.h"

#include "core/date_utils.h"
#include "i18n/s.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/statistics/single/category_date_state.h"
#include "ui/statistics/single/single_stat_loader.h"

#include <QDebug>
#include <QTimer>

namespace zv {

SingleStatState::SingleStatState(SingleStatItem item, QObject* parent)
    : QObject(parent), m_item(std::move(item)), m_period(CategoryDateState::acquire())
{
    connect(m_period.get(), &PeriodHolder::changed, this, [this] {
        // The signal comes before the reload, so listeners can show the new period while the old
        // list is still up.
        Q_EMIT periodChanged();
        reload();
    });
    reload();
}

SingleStatState::~SingleStatState() = default;

const DateFilter& SingleStatState::period() const
{
    return m_period->period();
}

void SingleStatState::setPeriod(const DateFilter& period)
{
    m_period->setPeriod(period);
}

void SingleStatState::reload()
{
    // Two calls in a row queue loads 1 and 2; when load 1 runs, m_sequence is already 2, so it
    // returns without reading.
    const int sequence = ++m_sequence;
    QTimer::singleShot(0, this, [this, sequence] { runLoad(sequence); });
}

void SingleStatState::runLoad(int sequence)
{
    // A newer request is waiting behind this one: it alone is worth reading.
    if (sequence != m_sequence)
        return;
    const DateFilter date = period();
    DbResult<std::shared_ptr<AbsRangeBillList>> read = SingleStatLoader::load(m_item, date);
    if (!read) {
        // The previous list stays on show.
        qWarning().noquote() << "single-item statistics: the bills could not be read:" << read.error();
        return;
    }
    m_list = std::move(read).value();
    // The list and its period change together, and only after a successful read.
    m_shownDate = date;
    Q_EMIT loaded();
}

bool SingleStatState::isCustomFilter(const DateFilter& period)
{
    return !period.isYearFilter() && !period.isMonthFilter();
}

std::optional<QString> SingleStatState::secondTitleLine(const DateFilter& period)
{
    // The range is tested before isAll, and it needs both dates.
    if (period.year <= 0 && period.start && period.end)
        return format2Date(*period.start) + QStringLiteral("~") + format2Date(*period.end);
    if (period.isAll())
        return S::all_date();
    return std::nullopt;
}

} // namespace zv
