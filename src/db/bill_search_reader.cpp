#include "db/bill_search_reader.h"

#include "core/date_utils.h"
#include "db/bill_list_assembler.h"
#include "db/bill_outline_reader.h"
#include "db/table_access.h"
#include "model/billlist/bill_list_totals.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

#include <algorithm>

namespace zv {

BillSearchReader::BillSearchReader(QList<BillDao::Conditions> arms, bool newestFirst, QString convertCurrency)
    : m_arms(std::move(arms)), m_desc(newestFirst), m_convert(std::move(convertCurrency))
{
    if (m_arms.isEmpty()) {
        m_complete = true;
        m_spent = true;
    }
}

DbResult<void> BillSearchReader::readKeywordMatches()
{
    // A keyword found through the word index of remarks would look itself
    // up again in every statement, once per book: the bills it matches are
    // looked up once, and each statement keeps those of its span.
    static const QString kIndexed =
        QStringLiteral("id IN (SELECT rowid FROM bill_remark_fts WHERE bill_remark_fts MATCH ?)");
    static const QString kListed = QStringLiteral("id IN (SELECT value FROM json_each(?))");
    QHash<QString, QString> matched; // the phrase, the ids it matched
    for (BillDao::Conditions& arm : m_arms) {
        qsizetype arg = 0;
        for (QString& where : arm.wheres) {
            const qsizetype at = where.indexOf(kIndexed);
            if (at >= 0 && arg + where.left(at).count(QLatin1Char('?')) < arm.args.size()) {
                const qsizetype phraseArg = arg + where.left(at).count(QLatin1Char('?'));
                const QString phrase = arm.args.at(phraseArg).toString();
                auto found = matched.find(phrase);
                if (found == matched.end()) {
                    DbResult<StatementCache::Lease> lease = TableAccess::runKept(
                        QStringLiteral("SELECT rowid FROM bill_remark_fts WHERE bill_remark_fts MATCH ?"), {phrase});
                    if (!lease)
                        return DbError{lease.error()};
                    QList<qint64> ids;
                    RowSource& rows = lease.value().rows();
                    while (rows.next())
                        ids << rows.integer(0);
                    if (!rows.error().isEmpty())
                        return DbError{rows.error()};
                    m_matches = std::max(m_matches, qint64(ids.size()));
                    found = matched.insert(phrase, TableAccess::idListArg(ids));
                }
                where.replace(at, kIndexed.size(), kListed);
                arm.args[phraseArg] = found.value();
            }
            arg += where.count(QLatin1Char('?'));
        }
    }
    m_matchesKnown = true;
    return {};
}

DbResult<void> BillSearchReader::findEdges()
{
    const BillDao dao;
    std::optional<qint64> oldest;
    std::optional<qint64> newest;
    for (const BillDao::Conditions& whole : std::as_const(m_arms)) {
        // The book's own edges, from its time index: the keyword's would
        // scan the book for a rare word. Months of the book without a
        // result are each passed with a short statement.
        BillDao::Conditions arm;
        for (qsizetype i = 0; i < whole.wheres.size() && i < whole.args.size(); ++i) {
            const QString& where = whole.wheres.at(i);
            if (where != QLatin1String("bookid=?") && where != QLatin1String("userid=?"))
                break;
            // The user's own index would walk every bill of the user in time
            // order looking for one of the book (the local default book
            // often has none): the book's index finds its edge at once.
            arm.add(where == QLatin1String("userid=?") ? QStringLiteral("+userid=?") : where, {whole.args.at(i)});
        }
        arm.add(QStringLiteral("status!=?"), {Bill::kStatusDeleted});
        const DbResult<std::optional<qint64>> first = dao.edgeTime(arm, true);
        if (!first)
            return DbError{first.error()};
        if (!first.value())
            continue;
        const DbResult<std::optional<qint64>> last = dao.edgeTime(arm, false);
        if (!last)
            return DbError{last.error()};
        const qint64 low = *first.value();
        const qint64 high = last.value().value_or(low);
        oldest = oldest ? std::min(*oldest, low) : low;
        newest = newest ? std::max(*newest, high) : high;
    }
    m_edgesKnown = true;
    if (!oldest) {
        m_spent = true;
        return {};
    }
    m_oldest = *oldest;
    m_newest = *newest;
    m_next = m_desc ? m_newest : m_oldest;
    if (m_matches >= 0) {
        // The keyword's bills spread over the books' months: the first span
        // is wide enough to hold a screenful of them, most likely.
        const QDate first = QDateTime::fromSecsSinceEpoch(m_oldest).date();
        const QDate last = QDateTime::fromSecsSinceEpoch(m_newest).date();
        const qint64 months = std::max<qint64>(1, (last.year() - first.year()) * 12 + last.month() - first.month() + 1);
        const double perMonth = double(std::max<qint64>(m_matches, 1)) / double(months);
        m_span = int(std::clamp(std::ceil(kScreenfulBills / perMonth), 1.0, double(kMaxSpanMonths)));
    }
    return {};
}

DbResult<std::optional<BillSearchRows::MonthPart>> BillSearchReader::readNext()
{
    if (!m_matchesKnown) {
        if (const DbResult<void> matched = readKeywordMatches(); !matched)
            return DbError{matched.error()};
    }
    if (!m_edgesKnown) {
        if (const DbResult<void> found = findEdges(); !found)
            return DbError{found.error()};
    }
    // Each statement reads a span of months; a span that found few bills
    // doubles for the next statement, so a rare keyword, whose look-up in
    // the word index every statement repeats, crosses the years in a few
    // statements, while a span of many bills halves.
    while (m_ready.empty() && !m_spent) {
        qint64 start = getStartOfMonth(m_next);
        qint64 end = getStartOfNextMonth(m_next);
        for (int i = 1; i < m_span; ++i) {
            if (m_desc)
                start = getStartOfMonth(start - 1);
            else
                end = getStartOfNextMonth(end);
        }
        if (end <= start) {
            m_spent = true;
            break;
        }
        if (m_desc) {
            m_spent = start <= m_oldest;
            m_next = start - 1;
        } else {
            m_spent = end > m_newest;
            m_next = end;
        }
        DbResult<QList<std::shared_ptr<Bill>>> bills = readSpan(start, end);
        if (!bills)
            return DbError{bills.error()};
        const qsizetype found = bills.value().size();
        if (found < kFewBills)
            m_span = std::min(m_span * 2, kMaxSpanMonths);
        else if (found > kManyBills)
            m_span = std::max(m_span / 2, 1);
        // The span's bills, a part per month.
        QList<std::shared_ptr<Bill>> month;
        qint64 monthStart = 0;
        for (std::shared_ptr<Bill>& bill : bills.value()) {
            const qint64 at = getStartOfMonth(bill->time);
            if (!month.isEmpty() && at != monthStart) {
                m_ready.push_back(fold(month, m_convert));
                month.clear();
            }
            monthStart = at;
            month << std::move(bill);
        }
        if (!month.isEmpty())
            m_ready.push_back(fold(month, m_convert));
    }
    if (m_ready.empty()) {
        m_complete = true;
        return std::optional<BillSearchRows::MonthPart>();
    }
    std::optional<BillSearchRows::MonthPart> part(std::move(m_ready.front()));
    m_ready.pop_front();
    m_complete = m_spent && m_ready.empty();
    return part;
}

DbResult<QList<std::shared_ptr<Bill>>> BillSearchReader::readSpan(qint64 start, qint64 end) const
{
    QList<BillDao::Conditions> arms = m_arms;
    QVariantList args;
    for (BillDao::Conditions& arm : arms) {
        arm.add(QStringLiteral("time>=?"), {start});
        arm.add(QStringLiteral("time<?"), {end});
        args << arm.args;
    }
    const BillDao dao;
    const DbResult<QString> sql = dao.searchArmsSql(arms, BillOutlineReader::columns(), m_desc);
    if (!sql)
        return DbError{sql.error()};
    {
        DbResult<StatementCache::Lease> lease = TableAccess::runKept(sql.value(), args);
        if (!lease)
            return DbError{lease.error()};
        DbResult<QList<std::shared_ptr<Bill>>> outlines = BillOutlineReader::read(lease.value().rows());
        if (outlines)
            return outlines;
    }
    // A row the outline declines: the month's bills are read whole by the
    // general reading, which skips or reports it as every list does.
    const DbResult<QString> idSql = dao.searchArmsSql(arms, QStringLiteral("id"), m_desc);
    if (!idSql)
        return DbError{idSql.error()};
    QList<qint64> ids;
    {
        DbResult<StatementCache::Lease> lease = TableAccess::runKept(idSql.value(), args);
        if (!lease)
            return DbError{lease.error()};
        RowSource& rows = lease.value().rows();
        while (rows.next())
            ids << rows.integer(0);
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
    }
    DbResult<QList<Bill>> whole = BillListAssembler({}).readInOrder(dao, ids);
    if (!whole)
        return DbError{whole.error()};
    QList<std::shared_ptr<Bill>> out;
    out.reserve(whole.value().size());
    for (Bill& b : whole.value())
        out << std::make_shared<Bill>(std::move(b));
    return out;
}

BillSearchRows::MonthPart BillSearchReader::fold(const QList<std::shared_ptr<Bill>>& bills,
                                                 const std::optional<QString>& convertCurrency)
{
    using Row = BillSearchRows::Row;
    using Kind = BillSearchRows::Kind;
    BillSearchRows::MonthPart part;
    if (bills.isEmpty())
        return part;
    part.head = bills.first()->time;
    part.ids.reserve(size_t(bills.size()));
    const Bill* packOpener = nullptr;
    for (const auto& ptr : bills) {
        const Bill& bill = *ptr;
        const qint32 at = qint32(part.ids.size());
        part.ids.push_back(bill.id);
        // Only consecutive records of one pack and account share a row.
        if (bill.type == Bill::kBaoxiaoRecord) {
            if (packOpener && packOpener->packId == bill.packId && packOpener->assetid == bill.assetid) {
                part.rows.back().count += 1;
            } else {
                part.rows.push_back(Row{at, 1, Kind::Pack, false});
                packOpener = &bill;
            }
        } else {
            part.rows.push_back(Row{at, 1, Kind::Bill, false});
            packOpener = nullptr;
        }
        BillListTotals::add(bill, part.stat, nullptr, nullptr, -1, convertCurrency);
        part.typeCounts[bill.type] += 1;
    }
    part.rows.back().groupLast = true;
    return part;
}

} // namespace zv
