/*
 * Holds looked-up categories and bills in two maps per thread, both tied to one content stamp. A
 * reader calls follow first, which empties the maps when the stamp differs; the find methods then
 * answer from them and the keep methods fill them. Without a stamp nothing is stored.
 */
#include "db/kept_readings.h"

namespace zv {

namespace {

template <typename T>
bool findIn(const QHash<qint64, std::shared_ptr<const T>>& kept, qint64 id, std::shared_ptr<const T>& out)
{
    // A hit holding a null pointer still returns true, which tells an id known to have no row from
    // one not looked up yet.
    const auto found = kept.constFind(id);
    if (found == kept.constEnd())
        return false;
    out = *found;
    return true;
}

} // namespace

KeptReadings& KeptReadings::instance()
{
    // A worker thread reading on a connection of its own keeps its own.
    thread_local KeptReadings kept;
    return kept;
}

bool KeptReadings::follow(const std::optional<StatementCache::ContentStamp>& stamp)
{
    if (!stamp) {
        clear();
        return false;
    }
    if (m_stamp != stamp) {
        m_categories.clear();
        m_bills.clear();
        m_stamp = stamp;
    }
    return true;
}

bool KeptReadings::findCategory(qint64 id, std::shared_ptr<const Category>& out) const
{
    return findIn(m_categories, id, out);
}

bool KeptReadings::findBill(qint64 id, std::shared_ptr<const Bill>& out) const
{
    return findIn(m_bills, id, out);
}

template <typename T>
void KeptReadings::keep(QHash<qint64, std::shared_ptr<const T>>& into, qint64 id,
                        std::shared_ptr<const T> value)
{
    if (!m_stamp)
        return;
    // Clearing before the insert bounds the map: with 4096 entries kept, the next keep leaves one.
    if (into.size() >= kMaxKept)
        into.clear();
    into.insert(id, std::move(value));
}

void KeptReadings::keepCategory(qint64 id, std::shared_ptr<const Category> category)
{
    keep(m_categories, id, std::move(category));
}

void KeptReadings::keepBill(qint64 id, std::shared_ptr<const Bill> bill)
{
    keep(m_bills, id, std::move(bill));
}

void KeptReadings::clear()
{
    m_categories.clear();
    m_bills.clear();
    m_stamp.reset();
}

} // namespace zv
