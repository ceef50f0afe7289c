#include "ui/statistics/bill_stat_page_state.h"

#include <QTimer>

#include <algorithm>

namespace zv {

BillStatPageState::BillStatPageState(const std::optional<DateFilter>& period, QObject* parent)
    : QObject(parent), m_presenter(this)
{
    if (period)
        m_selection.setDateFilter(StatPageState::openingFilter(*period));
    connect(&m_selection, &StatPageState::refreshChanged, this, &BillStatPageState::refresh);
    // Freeing waits while a load runs (see releaseSome) and goes on after it.
    connect(&m_presenter, &StatPresenterImpl::finished, this, &BillStatPageState::queueRelease);
}

BillStatPageState::~BillStatPageState()
{
    // The page around this state is going: stop the load without telling it.
    m_presenter.detachView();
    m_presenter.blockSignals(true);
    m_presenter.cancel();
}

void BillStatPageState::refresh()
{
    const BookMemberFilter& members = m_selection.memberFilter();
    m_presenter.refresh(m_selection.dateFilter(), m_selection.bookFilter(),
                        members.members().isEmpty() ? nullptr : &members);
}

void BillStatPageState::setCategoryKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT changed();
}

QList<CategoryStat> BillStatPageState::shownCategories() const
{
    const auto& list = m_kind == 1 ? m_statistics.incomeCateStats : m_statistics.spendCateStats;
    return list.value_or(QList<CategoryStat>());
}

double BillStatPageState::categoryTotal() const
{
    return m_kind != 0 ? m_statistics.getTotalIncome() : m_statistics.getTotalSpend();
}

bool BillStatPageState::showsRangeHint() const
{
    const BookFilter& books = m_selection.bookFilter();
    return m_selection.dateFilter().isMonthFilter() && books.books().size() > 1 && !books.getBookConfig();
}

void BillStatPageState::onGetData(TimeRangeStatistics statistics)
{
    statistics.prepare();
    const auto& shown = m_kind == 1 ? statistics.incomeCateStats : statistics.spendCateStats;
    if (!shown || shown->isEmpty())
        m_kind = m_kind == 0 ? 1 : 0;
    if (m_statistics.bills && !m_statistics.bills->isEmpty()) {
        // All time holds tens of thousands of bills: freeing them at once
        // would delay the new page by a frame or more, so the last reference
        // stays here and goes in slices on later turns.
        m_released.append(std::move(*m_statistics.bills));
        queueRelease();
    }
    m_statistics = std::move(statistics);
    ++m_dataCount;
    Q_EMIT changed();
}

qsizetype BillStatPageState::releasePending() const
{
    qsizetype pending = 0;
    for (const QList<Bill>& bills : m_released)
        pending += bills.size();
    return pending;
}

void BillStatPageState::queueRelease()
{
    if (m_releaseQueued || m_released.isEmpty())
        return;
    m_releaseQueued = true;
    QTimer::singleShot(0, this, &BillStatPageState::releaseSome);
}

void BillStatPageState::releaseSome()
{
    m_releaseQueued = false;
    // A load that runs meanwhile (the user moved on at once) would share its
    // turns with the freeing and reach the page later; the slices wait for
    // its end.
    if (m_released.isEmpty() || m_presenter.isLoading())
        return;
    QList<Bill>& bills = m_released.first();
    if (!bills.isDetached()) {
        // Someone else (a share card) still holds the list: shrinking it
        // here would copy it, so only this reference goes.
        m_released.removeFirst();
    } else {
        bills.resize(bills.size() - std::min(bills.size(), kReleasedPerTurn));
        if (bills.isEmpty())
            m_released.removeFirst();
    }
    queueRelease();
}

} // namespace zv
