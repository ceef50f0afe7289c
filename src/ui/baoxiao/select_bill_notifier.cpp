/*
 * Keeps the chosen bills in a list for their order and in a hash from bill id to list position for
 * quick lookup. Both must change together, so the private helpers update the two silently, and the
 * public methods emit `changed` once, after the list and hash agree again.
 */
#include "ui/baoxiao/select_bill_notifier.h"

#include "core/decimal.h"

#include <QSet>
#include <algorithm>

namespace zv {

void SelectBillNotifier::add(const Bill& bill)
{
    if (m_index.contains(bill.id))
        return;
    // The size before the append is the position the bill is about to get.
    m_index.insert(bill.id, m_bills.size());
    m_bills.append(bill);
}

bool SelectBillNotifier::remove(qint64 id)
{
    const auto it = m_index.constFind(id);
    if (it == m_index.constEnd())
        return false;
    m_bills.removeAt(it.value());
    // Removal shifts the later bills down by one, so their stored positions must be rebuilt.
    reindex();
    return true;
}

void SelectBillNotifier::reindex()
{
    m_index.clear();
    for (qsizetype i = 0; i < m_bills.size(); ++i)
        m_index.insert(m_bills.at(i).id, i);
}

bool SelectBillNotifier::toggle(const Bill& bill)
{
    const bool added = !remove(bill.id);
    if (added)
        add(bill); // only when nothing was removed, so `bill` is not an element that went
    Q_EMIT changed();
    return added;
}

void SelectBillNotifier::addAll(const QList<Bill>& bills)
{
    for (const Bill& bill : bills)
        add(bill);
    Q_EMIT changed();
}

void SelectBillNotifier::removeAll(const QList<Bill>& bills)
{
    // Collecting the ids first means `bills` is no longer read while `m_bills` shrinks, even if
    // both are the same list.
    QSet<qint64> ids;
    for (const Bill& bill : bills)
        ids.insert(bill.id);
    m_bills.removeIf([&ids](const Bill& b) { return ids.contains(b.id); });
    reindex();
    Q_EMIT changed();
}

void SelectBillNotifier::clear()
{
    m_bills.clear();
    m_index.clear();
    Q_EMIT changed();
}

double SelectBillNotifier::totalMoney() const
{
    double total = 0;
    for (const Bill& bill : m_bills) {
        const double open = bill.getRealMoney();
        // Amounts of 0 or below are left out rather than subtracted: 30, -5 and 20 give 50.
        if (open > 0)
            total = Decimal::add(total, open);
    }
    return total;
}

double SelectBillNotifier::totalEDMoney() const
{
    double total = 0;
    for (const Bill& bill : m_bills) {
        if (bill.hasBaoxiaoedCompat())
            total = Decimal::add(total, bill.getBaoXiaoedMoneyCompat());
    }
    return total;
}

bool SelectBillNotifier::hasReimbursed() const
{
    return std::any_of(m_bills.cbegin(), m_bills.cend(), [](const Bill& b) { return b.hasBaoxiaoedCompat(); });
}

} // namespace zv
