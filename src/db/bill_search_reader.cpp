#include "db/bill_search_reader.h"

#include "core/date_utils.h"
#include "core/user_api_configs.h"
#include "db/bill_search_totals.h"
#include "db/table_access.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

#include <algorithm>

namespace zv {

BillSearchReader::BillSearchReader(QList<BillDao::Conditions> arms, bool newestFirst, QString convertCurrency)
    : m_arms(std::move(arms)), m_desc(newestFirst), m_convert(std::move(convertCurrency)),
      m_base(UserApiConfigs::getBaseCurrency())
{
    if (m_arms.isEmpty()) {
        m_complete = true;
        m_spent = true;
    }
}

DbResult<void> BillSearchReader::readKeywordMatches()
{
    // A keyword found through the word index of remarks would look itself
    // up again in every statement, once per book. A rare one's bills are
    // looked up once with their times, and each statement is given those
    // of its span only; a common one's spans are short, and their remarks
    // are matched by LIKE alone, which keeps exactly what the index and
    // LIKE keep (the index only finds the candidates faster).
    static const QString kIndexed =
        QStringLiteral("id IN (SELECT rowid FROM bill_remark_fts WHERE bill_remark_fts MATCH ?)");
    static const QString kListed = QStringLiteral("id IN (SELECT value FROM json_each(?))");
    QHash<QString, int> sets; // the phrase, its set of matches (-1: matched by LIKE)
    for (qsizetype a = 0; a < m_arms.size(); ++a) {
        BillDao::Conditions& arm = m_arms[a];
        qsizetype arg = 0;
        for (QString& where : arm.wheres) {
            const qsizetype at = where.indexOf(kIndexed);
            if (at >= 0 && arg + where.left(at).count(QLatin1Char('?')) < arm.args.size()) {
                const qsizetype phraseArg = arg + where.left(at).count(QLatin1Char('?'));
                const QString phrase = arm.args.at(phraseArg).toString();
                auto found = sets.find(phrase);
                if (found == sets.end()) {
                    DbResult<int> set = readMatches(phrase);
                    if (!set)
                        return DbError{set.error()};
                    found = sets.insert(phrase, set.value());
                }
                if (found.value() < 0) {
                    where.replace(at, kIndexed.size(), QStringLiteral("1"));
                    arm.args.removeAt(phraseArg);
                } else {
                    where.replace(at, kIndexed.size(), kListed);
                    arm.args[phraseArg] = QString();
                    m_listed.push_back(Listed{a, phraseArg, found.value()});
                }
            }
            arg += where.count(QLatin1Char('?'));
        }
    }
    m_matchesKnown = true;
    return {};
}

DbResult<int> BillSearchReader::readMatches(const QString& phrase)
{
    qint64 count = 0;
    {
        // Counting a common phrase's every match would cost more than it
        // tells: past the listed bound it is matched by LIKE whatever the count.
        DbResult<StatementCache::Lease> lease = TableAccess::runKept(
            QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM bill_remark_fts WHERE bill_remark_fts MATCH ? LIMIT ?)"),
            {phrase, kListedMatches + 1});
        if (!lease)
            return DbError{lease.error()};
        RowSource& rows = lease.value().rows();
        if (rows.next())
            count = rows.integer(0);
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
    }
    if (count > kListedMatches)
        return -1;
    m_matches = std::max(m_matches, count);
    DbResult<StatementCache::Lease> lease =
        TableAccess::runKept(QStringLiteral("SELECT b.time, b.id FROM bill_remark_fts JOIN user_bill b"
                                            " ON b.id=bill_remark_fts.rowid WHERE bill_remark_fts MATCH ?"),
                             {phrase});
    if (!lease)
        return DbError{lease.error()};
    std::vector<std::pair<qint64, qint64>> matches;
    RowSource& rows = lease.value().rows();
    while (rows.next())
        matches.emplace_back(rows.integer(0), rows.integer(1));
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    std::sort(matches.begin(), matches.end());
    m_matchSets.push_back(std::move(matches));
    return int(m_matchSets.size()) - 1;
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

DbResult<BillSearchReader::Read> BillSearchReader::readNext()
{
    Read out;
    if (!m_matchesKnown) {
        if (const DbResult<void> matched = readKeywordMatches(); !matched)
            return DbError{matched.error()};
    }
    if (!m_edgesKnown) {
        if (const DbResult<void> found = findEdges(); !found)
            return DbError{found.error()};
    }
    // Once the first screen's months are out, the totals they wait for
    // come before any further month is read.
    if (!m_deferred.empty() && m_ready.empty() && (m_rowsRead >= m_quickRows || m_spent)) {
        if (const DbResult<void> summed = readDeferredTotals(out.totals); !summed)
            return DbError{summed.error()};
        m_complete = m_spent;
        return out;
    }
    // Each statement reads a span of months; a span that found few bills
    // doubles for the next statement, so a rare keyword crosses the years
    // in a few statements, while a span of many bills halves. Before the
    // first screen is read, a statement that scans every bill of its span
    // (no listed matches) keeps its span: a longer one would scan more
    // bills than the screen needs, where the next month may fill it.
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
        const bool quick = m_rowsRead < m_quickRows;
        DbResult<qsizetype> found = readSpan(start, end, !quick);
        if (!found)
            return DbError{found.error()};
        if (found.value() < kFewBills) {
            if (!quick || !m_listed.empty())
                m_span = std::min(m_span * 2, kMaxSpanMonths);
        } else if (found.value() > kManyBills) {
            m_span = std::max(m_span / 2, 1);
        }
    }
    if (m_ready.empty()) {
        // Every month is out; what is left are the totals of the last ones.
        if (!m_deferred.empty()) {
            if (const DbResult<void> summed = readDeferredTotals(out.totals); !summed)
                return DbError{summed.error()};
        }
        m_complete = true;
        return out;
    }
    out.part.emplace(std::move(m_ready.front()));
    m_ready.pop_front();
    m_complete = m_spent && m_ready.empty() && m_deferred.empty();
    return out;
}

DbResult<void> BillSearchReader::readDeferredTotals(std::vector<BillSearchRows::MonthTotals>& out)
{
    for (const Deferred& span : m_deferred) {
        const DbResult<QList<BillSearchTotals::Month>> totals =
            BillSearchTotals::read(span.ids, span.monthStarts, m_convert.value_or(m_base), m_base);
        if (!totals)
            return DbError{totals.error()};
        for (const qint64 start : span.found) {
            const auto at = std::lower_bound(span.monthStarts.begin(), span.monthStarts.end(), start);
            if (at == span.monthStarts.end() || *at != start)
                continue;
            const BillSearchTotals::Month& month = totals.value().at(at - span.monthStarts.begin());
            out.push_back(BillSearchRows::MonthTotals{start, month.stat, month.typeCounts});
        }
    }
    m_deferred.clear();
    return {};
}

DbResult<qsizetype> BillSearchReader::readSpan(qint64 start, qint64 end, bool withTotals)
{
    using Row = BillSearchRows::Row;
    using Kind = BillSearchRows::Kind;
    std::vector<qint64> monthStarts;
    for (qint64 at = start; at < end; at = getStartOfNextMonth(at))
        monthStarts.push_back(at);
    monthStarts.push_back(end);
    const int months = int(monthStarts.size()) - 1;

    QList<BillDao::Conditions> arms = m_arms;
    for (const Listed& listed : m_listed) {
        const std::vector<std::pair<qint64, qint64>>& matches = m_matchSets[size_t(listed.set)];
        QList<qint64> ids;
        for (auto it = std::lower_bound(matches.begin(), matches.end(), std::pair<qint64, qint64>(start, 0));
             it != matches.end() && it->first < end; ++it)
            ids << it->second;
        arms[listed.arm].args[listed.arg] = TableAccess::idListArg(ids);
    }
    QVariantList args;
    for (BillDao::Conditions& arm : arms) {
        arm.add(QStringLiteral("time>=?"), {start});
        arm.add(QStringLiteral("time<?"), {end});
        args << arm.args;
    }
    // The rows' shape from a few columns of each bill: the bills themselves
    // are read only for the rows shown, and the totals by the database.
    const BillDao dao;
    const DbResult<QString> sql = dao.searchArmsSql(arms, QStringLiteral("id, type, packid, assetid, time"), m_desc);
    if (!sql)
        return DbError{sql.error()};
    std::vector<BillSearchRows::MonthPart> parts(static_cast<size_t>(months));
    std::vector<int> order; // the months met, in the list's order
    qsizetype found = 0;
    {
        DbResult<StatementCache::Lease> lease = TableAccess::runKept(sql.value(), args);
        if (!lease)
            return DbError{lease.error()};
        RowSource& rows = lease.value().rows();
        int month = m_desc ? months - 1 : 0;
        BillSearchRows::MonthPart* part = nullptr;
        qint64 packId = 0;
        qint64 packAsset = 0;
        bool inPack = false;
        while (rows.next()) {
            const qint64 id = rows.integer(0);
            const qint64 type = rows.integer(1);
            const qint64 pack = rows.kind(2) == RowSource::Kind::Null ? -1 : rows.integer(2);
            const qint64 asset = rows.kind(3) == RowSource::Kind::Null ? -1 : rows.integer(3);
            const qint64 time = rows.integer(4);
            int at = month;
            while (at > 0 && time < monthStarts[size_t(at)])
                --at;
            while (at + 1 < months && time >= monthStarts[size_t(at) + 1])
                ++at;
            if (!part || at != month) {
                if (part && !part->rows.empty())
                    part->rows.back().groupLast = true;
                month = at;
                part = &parts[size_t(at)];
                part->head = time;
                part->monthStart = monthStarts[size_t(at)];
                order.push_back(at);
                inPack = false;
            }
            const qint32 first = qint32(part->ids.size());
            part->ids.push_back(id);
            ++found;
            // Only consecutive records of one pack and account share a row.
            if (type == Bill::kBaoxiaoRecord) {
                if (inPack && packId == pack && packAsset == asset) {
                    part->rows.back().count += 1;
                } else {
                    part->rows.push_back(Row{first, 1, Kind::Pack, false});
                    inPack = true;
                    packId = pack;
                    packAsset = asset;
                }
            } else {
                part->rows.push_back(Row{first, 1, Kind::Bill, false});
                inPack = false;
            }
        }
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
        if (part && !part->rows.empty())
            part->rows.back().groupLast = true;
    }
    if (found == 0)
        return found;
    // The totals of the bills found, read by their ids: the search's own
    // conditions (a keyword's LIKE over every bill of the span) are not
    // run again.
    QList<qint64> ids;
    ids.reserve(found);
    for (const int at : order)
        ids.append(QList<qint64>(parts[size_t(at)].ids.begin(), parts[size_t(at)].ids.end()));
    for (const int at : order)
        m_rowsRead += 1 + qsizetype(parts[size_t(at)].rows.size());
    if (!withTotals) {
        Deferred later{std::move(ids), std::move(monthStarts), {}};
        for (const int at : order) {
            BillSearchRows::MonthPart& part = parts[size_t(at)];
            part.totalsKnown = false;
            later.found.push_back(part.monthStart);
            m_ready.push_back(std::move(part));
        }
        m_deferred.push_back(std::move(later));
        return found;
    }
    const DbResult<QList<BillSearchTotals::Month>> totals =
        BillSearchTotals::read(ids, monthStarts, m_convert.value_or(m_base), m_base);
    if (!totals)
        return DbError{totals.error()};
    for (const int at : order) {
        BillSearchRows::MonthPart& part = parts[size_t(at)];
        part.stat = totals.value().at(at).stat;
        part.typeCounts = totals.value().at(at).typeCounts;
        m_ready.push_back(std::move(part));
    }
    return found;
}

} // namespace zv
