#pragma once

#include "db/statement_cache.h"
#include "model/bill.h"
#include "model/category.h"

#include <QHash>

#include <memory>
#include <optional>

namespace zv {

/// What bill listings read beside their own rows (the categories, and the
/// refund bills and reimbursement records outside the list), kept from one
/// listing to the next while the database is unchanged: the home month is
/// read again after every visit and event, and these were two statements of
/// their own each time.
///
/// Everything kept belongs to one content stamp of the connection
/// (StatementCache::contentStamp); a listing that finds another stamp, or
/// none (a connection through QtSql, an open transaction), drops it all, so
/// a kept row is always the row as it stands. An id without a row is kept as
/// none. One per thread, like the connection.
class KeptReadings final
{
public:
    /// Per kind; past it the kind starts over (books hold hundreds of
    /// categories, a month a few dozen sub-bills outside it).
    static constexpr qsizetype kMaxKept = 4096;

    /// The calling thread's kept readings.
    static KeptReadings& instance();

    /// Starts a lookup against the connection's stamp: drops everything kept
    /// under another one. False when nothing may be kept now.
    bool follow(const std::optional<StatementCache::ContentStamp>& stamp);
    /// The kept category of an id (null: it has no row); false when not kept.
    bool findCategory(qint64 id, std::shared_ptr<const Category>& out) const;
    /// The kept bill of an id as read by id, without its category.
    bool findBill(qint64 id, std::shared_ptr<const Bill>& out) const;
    /// Keep what a statement just read, under the stamp last followed.
    void keepCategory(qint64 id, std::shared_ptr<const Category> category);
    void keepBill(qint64 id, std::shared_ptr<const Bill> bill);
    void clear();
    qsizetype categoryCount() const { return m_categories.size(); }
    qsizetype billCount() const { return m_bills.size(); }

private:
    template <typename T>
    void keep(QHash<qint64, std::shared_ptr<const T>>& into, qint64 id, std::shared_ptr<const T> value);

    std::optional<StatementCache::ContentStamp> m_stamp;
    QHash<qint64, std::shared_ptr<const Category>> m_categories;
    QHash<qint64, std::shared_ptr<const Bill>> m_bills;
};

} // namespace zv
