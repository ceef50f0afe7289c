/*
 * Reads and renews the kept per-month, per-day and per-account figures of a book's bills. A count
 * goes in two halves: foldMonths reads the bills of a run of months and folds them in memory, then
 * writeMonths deletes the old rows of those months and inserts the folded ones, inside a
 * transaction the caller holds. Readers ask usable first, take the months named by changedMonths
 * from the bills, and get the rest from readMonthRows or dayRows. Readings go through readStatRows
 * and the connection's statement cache, while the month and day rows are written through SQLite's
 * C API when its handle can be had. Months travel as year * 100 + month and days as year * 10000 +
 * month * 100 + day, so plain integer ranges select them.
 */
#include "db/bill_stat_dao.h"

#include "core/user_api_configs.h"
#include "db/bill_dao.h"
#include "db/bill_derived_schema.h"
#include "db/db_provider.h"
#include "db/row_source.h"
#include "db/sqlite_handle.h"
#include "db/stat_set_blob.h"
#include "model/stat/stat_totals_fold.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <sqlite3.h>

namespace zv {

namespace {

// SQLite types each value on its own, so one column may give a real in one row and an integer in
// the next; both become a double. Null, text and blob count as 0 instead of failing the reading.
double statNumberAt(const RowSource& rows, int c)
{
    switch (rows.kind(c)) {
    case RowSource::Kind::Real:
        return rows.real(c);
    case RowSource::Kind::Integer:
        return double(rows.integer(c));
    default:
        return 0;
    }
}

// A real loses its fraction toward zero (12.9 gives 12, -12.9 gives -12), and whatever is not a
// number gives 0 by way of statNumberAt.
qint64 statIntegerAt(const RowSource& rows, int c)
{
    return rows.kind(c) == RowSource::Kind::Integer ? rows.integer(c) : qint64(statNumberAt(rows, c));
}

QString statTextAt(const RowSource& rows, int c)
{
    return rows.kind(c) == RowSource::Kind::Null ? QString() : rows.text(c);
}

/// A text column of rows read in order: a value equal to the row before's
/// (a member's rows come together) keeps its string instead of converting
/// the bytes again.
class TextOfRows final
{
public:
    // Compares the raw UTF-8 bytes with those of the last converted value and converts only on a
    // difference. Since it remembers a single value, each text column needs an instance of its
    // own; sharing one between two columns would convert at nearly every row.
    void take(const RowSource& rows, int c, QString& out)
    {
        if (rows.kind(c) == RowSource::Kind::Null) {
            m_valid = false;
            out = QString();
            return;
        }
        const QByteArrayView bytes = rows.utf8View(c);
        // m_bytes starts out empty, so without m_valid an empty text in the first row would pass
        // for a repeat and never be converted.
        if (!m_valid || bytes != QByteArrayView(m_bytes)) {
            m_bytes = bytes.toByteArray();
            m_text = QString::fromUtf8(bytes);
            m_valid = true;
        }
        // QString shares its buffer on copy, so a repeated value costs a reference count and no
        // allocation.
        out = m_text;
    }

private:
    // False before the first value and again after a NULL, so the next text is converted whatever
    // m_bytes still holds.
    bool m_valid = false;
    QByteArray m_bytes;
    QString m_text;
};

// Placeholders for a VALUES list: 3 gives "?,?,?". The number passed must equal the number of
// columns named in the statement.
QString valueMarks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// Hands the error to the provider before turning it into text, so the provider sees the driver's
// own error and the caller gets "what: driver text".
DbError statWriteFailed(const QSqlQuery& q, const QString& what)
{
    DBProvider::noteError(q.lastError());
    return DbError{what + QStringLiteral(": ") + q.lastError().text()};
}

/// Runs a reading through the connection's kept statements.
template <typename Read>
DbResult<void> readStatRows(const QString& sql, const QVariantList& args, Read&& read)
{
    // `read` gets each row as it comes, before it is known whether the whole reading succeeds. On
    // an error the caller may already hold part of the rows and must drop them.
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    if (!db)
        return DbError{db.error()};
    DbResult<StatementCache::Lease> lease = DBProvider::db().statements().run(db.value(), sql, args);
    if (!lease)
        return DbError{lease.error()};
    // The rows belong to the lease, so the lease has to stay alive until the loop and the error
    // check below are over.
    RowSource& rows = lease.value().rows();
    while (rows.next())
        read(rows);
    // The loop ends the same way at the last row and at a failure; only this check keeps a reading
    // cut short from passing for a complete one.
    if (!rows.error().isEmpty())
        return DbError{rows.error()};
    return {};
}

/// Key columns are NOT NULL: an empty text is bound as such, never as NULL.
QVariant keyText(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// 5 March 2024 gives 202403. The keys sort as the months do, also across a year's end (202312 <
// 202401), though they are not consecutive numbers.
int monthKeyOf(const QDate& date)
{
    return date.year() * 100 + date.month();
}

/// A kept INSERT through the C API: a month's kept rows are hundreds, each
/// of some fifty values, that QtSql would bind one QVariant at a time.
class RowInsert final
{
public:
    // On failure the statement stays null, which is what prepared() tests, and the message is kept
    // for error(). Nothing may be added or run before that test.
    RowInsert(sqlite3* db, const QString& sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Finalizing a null statement does nothing, so a failed preparation needs no case of its own.
    // Copying is ruled out because two owners would finalize the same statement.
    ~RowInsert() { sqlite3_finalize(m_statement); }
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    bool prepared() const { return m_statement != nullptr; }
    const QString& error() const { return m_error; }

    // Each add binds the next position, and SQLite counts parameters from 1, hence the increment
    // first. The calls must therefore follow the column order of the INSERT exactly.
    void add(qint64 v) { sqlite3_bind_int64(m_statement, ++m_at, v); }
    void add(int v) { sqlite3_bind_int64(m_statement, ++m_at, v); }
    void add(double v) { sqlite3_bind_double(m_statement, ++m_at, v); }
    /// Key columns are NOT NULL: an empty text is bound as such, never as NULL.
    void add(const QString& text)
    {
        // constData() points to a valid empty string even for a null QString, so a null text is
        // bound as empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
        // because `utf8` is gone when this returns, before run().
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, ++m_at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void add(const StatSet& stat)
    {
        const QByteArray packed = StatSetBlob::pack(stat);
        sqlite3_bind_blob64(m_statement, ++m_at, packed.constData(), sqlite3_uint64(packed.size()),
                            SQLITE_TRANSIENT);
    }
    bool run()
    {
        // The reset makes the statement ready for the next row but keeps the old bindings, so each
        // row has to add every column again: one left out would repeat the previous row's value.
        // An INSERT without RETURNING yields no rows, so SQLITE_DONE is its one successful result.
        const int rc = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        m_at = 0;
        if (rc == SQLITE_DONE)
            return true;
        DBProvider::noteResultCode(rc);
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }

private:
    // Borrowed from the open connection, never closed here; the connection must outlive this
    // object.
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_at = 0;
    QString m_error;
};

} // namespace

QString BillStatDao::currentCurrency()
{
    return UserApiConfigs::getBaseCurrency();
}

QString BillStatDao::currentZone()
{
    // The last answer is kept, as hashing 91 years of 12 months means 1092 time zone conversions.
    // The two statics are shared without a lock, so calls belong on one thread; the counting
    // methods that may run elsewhere take the currency as an argument and do not call this.
    static QByteArray cachedKey;
    static QString cachedZone;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // The key holds both the TZ variable and the system's zone id, so a change of either one drops
    // the cached answer.
    const QByteArray key = qgetenv("TZ") + '|' + id;
    if (key == cachedKey && !cachedZone.isEmpty())
        return cachedZone;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The name alone would not do: a time zone data update can change the rules of a zone under
    // the same name. Any month start that moves changes the hash, and with it the comparison in
    // usable().
    for (int year = 1970; year <= 2060; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const qint64 start = QDate(year, month, 1).startOfDay().toSecsSinceEpoch();
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&start), sizeof start));
        }
    }
    cachedKey = key;
    // The result is the zone id, a colon and the first 16 hex digits of the hash.
    cachedZone =
        QString::fromUtf8(id) + QLatin1Char(':') + QString::fromLatin1(hash.result().toHex().left(16));
    return cachedZone;
}

DbResult<bool> BillStatDao::usable() const
{
    // All the meta rows are fetched with one statement, so the four values compared below come
    // from the same state of the file.
    QHash<QString, QString> meta;
    const DbResult<void> read = readStatRows(
        QStringLiteral("SELECT key, value FROM bill_derived_meta"), {},
        [&meta](const RowSource& rows) { meta.insert(statTextAt(rows, 0), statTextAt(rows, 1)); });
    // A file without the tables (read-only, or of a newer build) is read from its bills.
    if (!read)
        return false;
    // One mismatch is enough to refuse the kept rows. A changed base currency or time zone thus
    // puts them out of use at once, without a write to the file.
    return meta.value(QString::fromLatin1(BillDerivedSchema::kFormatKey)) ==
               QString::number(BillDerivedSchema::kFormat) &&
           meta.value(QString::fromLatin1(BillDerivedSchema::kStatFillKey)) ==
               QLatin1String(BillDerivedSchema::kDone) &&
           meta.value(QString::fromLatin1(BillDerivedSchema::kCurrencyKey)) == currentCurrency() &&
           meta.value(QString::fromLatin1(BillDerivedSchema::kZoneKey)) == currentZone();
}

// For 202412 the span runs from the start of 1 December 2024 to one second before the start of 1
// January 2025, in local time. Both ends are included, so the spans of neighbouring months neither
// overlap nor leave a gap. startOfDay also copes with days whose midnight a clock change skips.
std::pair<qint64, qint64> BillStatDao::monthSpan(int month)
{
    const QDate first(month / 100, month % 100, 1);
    return {first.startOfDay().toSecsSinceEpoch(), first.addMonths(1).startOfDay().toSecsSinceEpoch() - 1};
}

QList<int> BillStatDao::monthsOfDay(qint64 day)
{
    // The marks hold time / 86400 rounded toward zero: every time of the day
    // lies within a day on either side of its start.
    const int first = monthKeyOf(QDateTime::fromSecsSinceEpoch(day * 86400 - 86399).date());
    // Day 19783 starts at 2024-03-01 00:00 UTC. With UTC as local time the window reaches from 29
    // February 00:00:01 to 1 March 23:59:59, giving 202402 and 202403. A window of less than two
    // days touches two months at the most, so its two ends name them all.
    const int last = monthKeyOf(QDateTime::fromSecsSinceEpoch(day * 86400 + 86399).date());
    if (first == last)
        return {first};
    return {first, last};
}

DbResult<QSet<int>> BillStatDao::changedMonths(qint64 bookId, qint64 startSec, qint64 endSec) const
{
    QSet<int> months;
    // The days are widened by one on either side, and a day may stand for two months, so the set
    // can name a month just outside the times asked for. That costs a reading from the bills but
    // gives no wrong figures.
    const DbResult<void> read = readStatRows(
        QStringLiteral("SELECT day FROM bill_stat_dirty WHERE bookid = ? AND day >= ? AND day <= ?"),
        {bookId, startSec / 86400 - 1, endSec / 86400 + 1}, [&months](const RowSource& rows) {
            for (const int month : monthsOfDay(statIntegerAt(rows, 0)))
                months.insert(month);
        });
    if (!read)
        return DbError{read.error()};
    return months;
}

DbResult<QList<StatTotalsRow>> BillStatDao::monthRows(qint64 bookId, int fromMonth, int toMonth,
                                                      const std::optional<QString>& userId) const
{
    QList<StatTotalsRow> out;
    // The row handed over is reused for the next one, so the list has to take a copy of each.
    const DbResult<void> read =
        readMonthRows(bookId, fromMonth, toMonth, userId, [&out](const StatTotalsRow& row) { out << row; });
    if (!read)
        return DbError{read.error()};
    return out;
}

DbResult<void> BillStatDao::readMonthRows(qint64 bookId, int fromMonth, int toMonth,
                                          const std::optional<QString>& userId,
                                          const std::function<void(const StatTotalsRow&)>& take) const
{
    // The column order here is the index order used below, 0 for bookid to 18 for stats; a column
    // added or moved must be changed in both places.
    static const QString columns = QStringLiteral(
        "SELECT bookid, month, userid, cateid, type, bills, cate_amount, cate_count, newest_time, "
        "newest_pack, newest_id, oldest_time, oldest_pack, oldest_id, oldest_name, cate_newest_time, "
        "cate_newest_pack, cate_newest_id, stats FROM bill_stat_month WHERE bookid = ? AND month >= ? AND "
        "month <= ?");
    QString sql = columns;
    QVariantList args{bookId, fromMonth, toMonth};
    if (userId) {
        sql += QStringLiteral(" AND userid = ?");
        args << *userId;
    }
    // One row object serves the whole reading, so each field has to be assigned for every row, or
    // it would keep the value of the row before.
    StatTotalsRow r;
    TextOfRows user;
    TextOfRows name;
    bool unreadable = false;
    // readStatRows cannot be stopped from within, so after the first row whose figures do not
    // unpack the remaining ones are passed over. Rows handed to `take` before that are not taken
    // back: on an error the caller must discard what it gathered.
    const DbResult<void> read = readStatRows(sql, args, [&](const RowSource& rows) {
        if (unreadable)
            return;
        r.bookId = statIntegerAt(rows, 0);
        r.month = int(statIntegerAt(rows, 1));
        user.take(rows, 2, r.userId);
        r.cateId = statIntegerAt(rows, 3);
        r.type = int(statIntegerAt(rows, 4));
        r.bills = int(statIntegerAt(rows, 5));
        r.cateAmount = statNumberAt(rows, 6);
        r.cateCount = int(statIntegerAt(rows, 7));
        r.newest = {statIntegerAt(rows, 8), statIntegerAt(rows, 9), statIntegerAt(rows, 10)};
        r.oldest = {statIntegerAt(rows, 11), statIntegerAt(rows, 12), statIntegerAt(rows, 13)};
        name.take(rows, 14, r.oldestName);
        r.cateNewest = {statIntegerAt(rows, 15), statIntegerAt(rows, 16), statIntegerAt(rows, 17)};
        unreadable = !StatSetBlob::unpackColumn(rows, 18, r.stat);
        if (!unreadable)
            take(r);
    });
    if (!read)
        return DbError{read.error()};
    if (unreadable)
        return DbError{QStringLiteral("a month's kept figures cannot be read")};
    return {};
}

DbResult<QList<StatDayRow>> BillStatDao::dayRows(qint64 bookId, int fromDay, int toDay,
                                                 const std::optional<QString>& userId) const
{
    static const QString columns =
        QStringLiteral("SELECT bookid, day, userid, bills, newest_time, stats FROM bill_stat_day "
                       "WHERE bookid = ? AND day >= ? AND day <= ?");
    QString sql = columns;
    QVariantList args{bookId, fromDay, toDay};
    if (userId) {
        sql += QStringLiteral(" AND userid = ?");
        args << *userId;
    }
    QList<StatDayRow> out;
    bool unreadable = false;
    const DbResult<void> read = readStatRows(sql, args, [&out, &unreadable](const RowSource& rows) {
        StatDayRow& r = out.emplace_back();
        r.bookId = statIntegerAt(rows, 0);
        r.day = int(statIntegerAt(rows, 1));
        r.userId = statTextAt(rows, 2);
        r.bills = int(statIntegerAt(rows, 3));
        r.newestTime = statIntegerAt(rows, 4);
        // The unpacking stands left of the || so that it runs for every row; the flag, once set,
        // stays set and makes the whole list fail below.
        unreadable = !StatSetBlob::unpackColumn(rows, 5, r.stat) || unreadable;
    });
    if (!read)
        return DbError{read.error()};
    if (unreadable)
        return DbError{QStringLiteral("a day's kept figures cannot be read")};
    return out;
}

DbResult<qint64> BillStatDao::recount(qint64 bookId, int month, bool* unreadable) const
{
    return recountMonths(bookId, month, month, currentCurrency(), unreadable);
}

DbResult<qint64> BillStatDao::recountMonths(qint64 bookId, int firstMonth, int lastMonth,
                                            const QString& currency, bool* unreadable) const
{
    // Cleared first and set only when the folding fails, so after an error a false flag means that
    // the writing failed and the caller's transaction may hold half a replacement.
    if (unreadable)
        *unreadable = false;
    const DbResult<FoldedMonths> folded = foldMonths(bookId, firstMonth, lastMonth, currency);
    if (!folded) {
        if (unreadable)
            *unreadable = true;
        return DbError{folded.error()};
    }
    if (const DbResult<void> written = writeMonths(folded.value(), bookId, firstMonth, lastMonth); !written)
        return DbError{written.error()};
    return folded.value().bills;
}

DbResult<BillStatDao::FoldedMonths> BillStatDao::foldMonths(qint64 bookId, int firstMonth, int lastMonth,
                                                            const QString& currency) const
{
    // The months' bills in one reading: each month's are a run of it in the
    // order its own reading gives, so the fold adds them as a count of the
    // month alone does.
    const DbResult<QList<Bill>> bills =
        BillDao().listForTotals(bookId, monthSpan(firstMonth).first, monthSpan(lastMonth).second);
    if (!bills)
        return DbError{bills.error()};
    // Not const, so that the map can be moved into the account fold below instead of copied.
    DbResult<QHash<qint64, QString>> currencies = accountCurrencies();
    if (!currencies)
        return DbError{currencies.error()};
    FoldedMonths folded{StatTotalsFold(currency), AccountMonthFold(std::move(currencies).value(), currency),
                        qint64(bills.value().size())};
    // Both folds see the same bills in the same order, so the book's rows and the accounts' rows
    // rest on one reading.
    for (const Bill& bill : std::as_const(bills.value())) {
        folded.fold.add(bill);
        folded.accounts.add(bill);
    }
    return folded;
}

DbResult<QHash<qint64, QString>> BillStatDao::accountCurrencies()
{
    QHash<qint64, QString> currencies;
    const DbResult<void> read =
        readStatRows(QStringLiteral("SELECT id, currency FROM user_asset WHERE currency IS NOT NULL"), {},
                     [&currencies](const RowSource& rows) {
                         currencies.insert(statIntegerAt(rows, 0), statTextAt(rows, 1));
                     });
    if (!read)
        return DbError{read.error()};
    return currencies;
}

DbResult<void> BillStatDao::writeMonths(const FoldedMonths& folded, qint64 bookId, int firstMonth,
                                        int lastMonth) const
{
    const DbResult<QSqlDatabase> connection = DBProvider::db().database();
    if (!connection)
        return DbError{connection.error()};
    QSqlDatabase db = connection.value();
    // The statements are prepared before the first DELETE, so a failure at this point returns with
    // the old rows still in place. Later failures can leave rows dropped or partly written, which
    // only a rollback of the caller's transaction undoes.
    QSqlQuery dropMonth(db);
    QSqlQuery dropDays(db);
    QSqlQuery dropLinks(db);
    QSqlQuery addMonth(db);
    QSqlQuery addDay(db);
    QSqlQuery addLink(db);
    QSqlQuery dropAccounts(db);
    QSqlQuery addAccount(db);
    const bool prepared =
        dropMonth.prepare(
            QStringLiteral("DELETE FROM bill_stat_month WHERE bookid = ? AND month >= ? AND month <= ?")) &&
        dropDays.prepare(
            QStringLiteral("DELETE FROM bill_stat_day WHERE bookid = ? AND day >= ? AND day <= ?")) &&
        dropLinks.prepare(
            QStringLiteral("DELETE FROM bill_stat_dep WHERE bookid = ? AND ptime >= ? AND ptime <= ?")) &&
        addMonth.prepare(
            QStringLiteral(
                "INSERT INTO bill_stat_month (bookid, month, userid, cateid, type, bills, cate_amount, "
                "cate_count, newest_time, newest_pack, newest_id, oldest_time, oldest_pack, oldest_id, "
                "oldest_name, cate_newest_time, cate_newest_pack, cate_newest_id, stats) VALUES (%1)")
                .arg(valueMarks(19))) &&
        addDay.prepare(
            QStringLiteral("INSERT INTO bill_stat_day (bookid, day, userid, bills, newest_time, stats) "
                           "VALUES (%1)")
                .arg(valueMarks(6))) &&
        addLink.prepare(
            QStringLiteral("INSERT OR IGNORE INTO bill_stat_dep (sub_id, bookid, ptime) VALUES (?, ?, ?)")) &&
        dropAccounts.prepare(
            QStringLiteral("DELETE FROM bill_stat_account WHERE bookid = ? AND month >= ? AND month <= ?")) &&
        addAccount.prepare(
            QStringLiteral(
                "INSERT INTO bill_stat_account (bookid, month, assetid, userid, currency, bills, types, "
                "stats) VALUES (%1)")
                .arg(valueMarks(8)));
    if (!prepared) {
        // The && chain stops at the first statement that fails and leaves the later ones without
        // an error, so the loop finds the one to report.
        for (QSqlQuery* q :
             {&dropMonth, &dropDays, &dropLinks, &addMonth, &addDay, &addLink, &dropAccounts, &addAccount}) {
            if (q->lastError().isValid())
                return statWriteFailed(*q, QStringLiteral("cannot prepare the statistics count"));
        }
    }

    const StatTotalsFold& fold = folded.fold;
    // Links are kept by time in seconds, not by month key, so their old rows are found through the
    // same span that foldMonths reads.
    const qint64 from = monthSpan(firstMonth).first;
    const qint64 to = monthSpan(lastMonth).second;
    {
        dropMonth.addBindValue(bookId);
        dropMonth.addBindValue(firstMonth);
        dropMonth.addBindValue(lastMonth);
        if (!dropMonth.exec())
            return statWriteFailed(dropMonth, QStringLiteral("cannot drop a month's statistics"));
        dropDays.addBindValue(bookId);
        // For February 2024 alone the bounds are 20240200 and 20240299, which enclose every day
        // key of the month without asking how long it is.
        dropDays.addBindValue(firstMonth * 100);
        dropDays.addBindValue(lastMonth * 100 + 99);
        if (!dropDays.exec())
            return statWriteFailed(dropDays, QStringLiteral("cannot drop a month's day statistics"));
        dropLinks.addBindValue(bookId);
        dropLinks.addBindValue(from);
        dropLinks.addBindValue(to);
        if (!dropLinks.exec())
            return statWriteFailed(dropLinks, QStringLiteral("cannot drop a month's sub-bill links"));

        // With the raw handle the many values of each row are bound directly; without it the QtSql
        // branch writes the same rows. lastQuery() reuses the INSERT texts prepared above, so both
        // branches keep to one column list.
        if (sqlite3* handle = SqliteHandle::of(db)) {
            RowInsert month(handle, addMonth.lastQuery());
            RowInsert day(handle, addDay.lastQuery());
            if (!month.prepared() || !day.prepared())
                return DbError{QStringLiteral("cannot prepare the statistics count: ") + month.error() +
                               day.error()};
            // The adds follow the 19 columns of the INSERT one for one, with the packed figures
            // last. A new column needs a change here, in the other branch, in the statement and in
            // readMonthRows.
            for (const StatTotalsRow& r : fold.monthRows()) {
                month.add(r.bookId);
                month.add(r.month);
                month.add(r.userId);
                month.add(r.cateId);
                month.add(r.type);
                month.add(r.bills);
                month.add(r.cateAmount);
                month.add(r.cateCount);
                month.add(r.newest.time);
                month.add(r.newest.packId);
                month.add(r.newest.id);
                month.add(r.oldest.time);
                month.add(r.oldest.packId);
                month.add(r.oldest.id);
                month.add(r.oldestName);
                month.add(r.cateNewest.time);
                month.add(r.cateNewest.packId);
                month.add(r.cateNewest.id);
                month.add(r.stat);
                if (!month.run())
                    return DbError{QStringLiteral("cannot write a month's statistics: ") + month.error()};
            }
            for (const StatDayRow& r : fold.dayRows()) {
                day.add(r.bookId);
                day.add(r.day);
                day.add(r.userId);
                day.add(r.bills);
                day.add(r.newestTime);
                day.add(r.stat);
                if (!day.run())
                    return DbError{QStringLiteral("cannot write a day's statistics: ") + day.error()};
            }
        } else {
            // addBindValue also counts positions, and exec() starts them over, so one query serves
            // every row. keyText is needed here because QtSql would bind a null QString as NULL.
            for (const StatTotalsRow& r : fold.monthRows()) {
                for (const QVariant& v :
                     {QVariant(r.bookId), QVariant(r.month), keyText(r.userId), QVariant(r.cateId),
                      QVariant(r.type), QVariant(r.bills), QVariant(r.cateAmount), QVariant(r.cateCount),
                      QVariant(r.newest.time), QVariant(r.newest.packId), QVariant(r.newest.id),
                      QVariant(r.oldest.time), QVariant(r.oldest.packId), QVariant(r.oldest.id),
                      keyText(r.oldestName), QVariant(r.cateNewest.time), QVariant(r.cateNewest.packId),
                      QVariant(r.cateNewest.id)})
                    addMonth.addBindValue(v);
                addMonth.addBindValue(StatSetBlob::pack(r.stat));
                if (!addMonth.exec())
                    return statWriteFailed(addMonth, QStringLiteral("cannot write a month's statistics"));
            }
            for (const StatDayRow& r : fold.dayRows()) {
                for (const QVariant& v : {QVariant(r.bookId), QVariant(r.day), keyText(r.userId),
                                          QVariant(r.bills), QVariant(r.newestTime)})
                    addDay.addBindValue(v);
                addDay.addBindValue(StatSetBlob::pack(r.stat));
                if (!addDay.exec())
                    return statWriteFailed(addDay, QStringLiteral("cannot write a day's statistics"));
            }
        }
        // The account totals go through QtSql in either case, whichever branch wrote the month and
        // day rows.
        dropAccounts.addBindValue(bookId);
        dropAccounts.addBindValue(firstMonth);
        dropAccounts.addBindValue(lastMonth);
        if (!dropAccounts.exec())
            return statWriteFailed(dropAccounts, QStringLiteral("cannot drop a month's account totals"));
        for (const AccountMonthFold::Row& r : folded.accounts.rows()) {
            for (const QVariant& v : {QVariant(r.bookId), QVariant(r.month), QVariant(r.assetId),
                                      keyText(r.userId), keyText(r.currency), QVariant(r.bills)})
                addAccount.addBindValue(v);
            addAccount.addBindValue(keyText(QString::fromLatin1(AccountMonthFold::packTypes(r.typeCounts))));
            addAccount.addBindValue(StatSetBlob::pack(r.stat));
            if (!addAccount.exec())
                return statWriteFailed(addAccount, QStringLiteral("cannot write a month's account totals"));
        }
        // OR IGNORE skips a link that would break a uniqueness rule of the table, where a plain
        // INSERT would fail the whole count.
        for (const StatTotalsFold::Dependency& d : fold.dependencies()) {
            addLink.addBindValue(d.subId);
            addLink.addBindValue(d.bookId);
            addLink.addBindValue(d.time);
            if (!addLink.exec())
                return statWriteFailed(addLink, QStringLiteral("cannot write a sub-bill link"));
        }
    }
    return {};
}

} // namespace zv
