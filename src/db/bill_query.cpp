// The read queries of BillDao: bills of books in a period, of a category, an
// account, a batch, the keyword search and the reimbursement list. Each list
// is one statement per book; its rows become bills through readList. The
// search in several books reads them with one statement merged by time.

#include "core/clock.h"
#include "core/date_utils.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "db/bill_derived_schema.h"
#include "db/bill_row_reader.h"
#include "db/category_dao.h"
#include "db/db_provider.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/image_filter.h"
#include "model/filter/keyword_filter.h"
#include "model/filter/money_filter.h"
#include "model/filter/source_filter.h"
#include "model/filter/types_filter.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <tuple>

namespace zv {

namespace {

const QString kNotDeleted = QStringLiteral("status!=?");

/// "(col=? OR col=? ...)" for the given number of values.
QString anyOf(const QString& column, qsizetype count)
{
    QStringList parts;
    for (qsizetype i = 0; i < count; ++i)
        parts << column + QStringLiteral("=?");
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

/// Whether `a` comes before `b` in a list by time (Bill::sortByTime's order).
bool beforeByTime(const Bill& a, const Bill& b, bool desc)
{
    const auto key = [](const Bill& x) { return std::make_tuple(x.time, x.packId, x.id); };
    return desc ? key(b) < key(a) : key(a) < key(b);
}

/// The books' lists, read one by one, as one list by time: what a stable
/// sort of their concatenation gives (on equal keys the earlier book
/// first). Each book's statement already returns its bills in that order,
/// so they are merged, each bill moved once; sorting tens of thousands of
/// bills moved each of them some fifteen times. A list out of that order (a
/// pack id the statement orders otherwise) falls back to the sort.
QList<Bill> mergeByTime(QList<QList<Bill>>& lists, bool desc)
{
    const auto before = [desc](const Bill& a, const Bill& b) { return beforeByTime(a, b, desc); };
    qsizetype total = 0;
    bool ordered = true;
    for (const QList<Bill>& list : std::as_const(lists)) {
        total += list.size();
        ordered = ordered && std::is_sorted(list.cbegin(), list.cend(), before);
    }
    QList<Bill> all;
    all.reserve(total);
    if (!ordered) {
        for (QList<Bill>& list : lists)
            all << std::move(list);
        Bill::sortByTime(all, desc);
        return all;
    }
    QList<qsizetype> next(lists.size(), 0);
    for (qsizetype n = 0; n < total; ++n) {
        qsizetype best = -1;
        for (qsizetype i = 0; i < lists.size(); ++i) {
            if (next[i] >= lists[i].size())
                continue;
            // Only a bill strictly before takes the place: on equal keys the earlier book stays first.
            if (best < 0 || before(lists[i][next[i]], lists[best][next[best]]))
                best = i;
        }
        all.append(std::move(lists[best][next[best]++]));
    }
    return all;
}

} // namespace

DbResult<QList<Bill>> BillDao::queryBills(const Conditions& where, const QList<OrderByCol>& order,
                                          bool withCategory, const Filter& filter, bool loadParentCategory,
                                          bool loadSubBaoxiaoBills,
                                          BillListAssembler::Categories* categories) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = order;
    return readList(where.wheres, where.args, options,
                    {withCategory, filter, loadParentCategory, loadSubBaoxiaoBills, categories});
}

BillDao::Conditions BillDao::timeConditions(const QString& userId, qint64 bookId, qint64 startSec,
                                            qint64 endSec, const std::optional<QString>& memberId,
                                            qint64 categoryId)
{
    Conditions c;
    if (bookId == Book::kDefaultBookId) {
        c.add(QStringLiteral("userid=?"), {userArg(userId)});
        c.add(QStringLiteral("bookid=?"), {bookId});
    } else {
        c.add(QStringLiteral("bookid=?"), {bookId});
        if (memberId)
            c.add(QStringLiteral("userid=?"), {userArg(*memberId)});
    }
    c.add(QStringLiteral("time>=?"), {startSec});
    c.add(QStringLiteral("time<=?"), {endSec});
    c.add(kNotDeleted, {Bill::kStatusDeleted});
    if (categoryId > 0)
        c.add(QStringLiteral("cateid=?"), {categoryId});
    return c;
}

DbResult<QList<Bill>> BillDao::listByTime(const QString& userId, const BookFilter& books,
                                          const DateFilter& date, const std::optional<BookConfig>& config,
                                          const TimeListOptions& options) const
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, config);
    const QList<OrderByCol> order =
        options.order.isEmpty() ? billOrderCols(!options.sortByTimeDesc) : options.order;
    QList<Bill> all;
    for (const Book& book : books.books()) {
        const Conditions where =
            timeConditions(userId, book.bookid, start, end, options.memberId, options.categoryId);
        DbResult<QList<Bill>> list = queryBills(where, order, true, options.filter,
                                                options.loadParentCategory, true, options.categories);
        if (!list)
            return list;
        if (books.books().size() == 1)
            return list;
        all << std::move(list).value();
    }
    return all;
}

DbResult<void> BillDao::appendByTime(QList<Bill>& into, const QString& userId, const Book& book,
                                     const DateFilter& date, const std::optional<BookConfig>& config,
                                     const TimeListOptions& options) const
{
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, config);
    const QList<OrderByCol> order =
        options.order.isEmpty() ? billOrderCols(!options.sortByTimeDesc) : options.order;
    const Conditions where =
        timeConditions(userId, book.bookid, start, end, options.memberId, options.categoryId);
    ListOptions list;
    list.whereEquals = false;
    list.orderCols = order;
    return appendList(into, where.wheres, where.args, list,
                      {true, options.filter, options.loadParentCategory, true, options.categories});
}

DbResult<QList<Bill>> BillDao::listForTotals(qint64 bookId, qint64 startSec, qint64 endSec) const
{
    Conditions where;
    where.add(QStringLiteral("bookid=?"), {bookId});
    where.add(QStringLiteral("time>=?"), {startSec});
    where.add(QStringLiteral("time<=?"), {endSec});
    where.add(kNotDeleted, {Bill::kStatusDeleted});
    // The book's time index gives the bills newest first; asking SQLite for
    // the pack id and id too would pass every row of the period through a
    // sorter of whole rows, which took more than half of the reading. Only
    // bills of the same second need that order: they are put in it here.
    DbResult<QList<Bill>> read = queryBills(where, {{QStringLiteral("time"), false}}, false);
    if (!read)
        return read;
    QList<Bill>& bills = read.value();
    const auto newerFirst = [](const Bill& a, const Bill& b) {
        return std::tie(b.packId, b.id) < std::tie(a.packId, a.id);
    };
    for (qsizetype first = 0; first < bills.size();) {
        qsizetype end = first + 1;
        while (end < bills.size() && bills[end].time == bills[first].time)
            ++end;
        if (end - first > 1)
            std::sort(bills.begin() + first, bills.begin() + end, newerFirst);
        first = end;
    }
    return read;
}

DbResult<QList<Bill>> BillDao::listByDay(const QString& userId, const DateFilter& date,
                                         const BookFilter& books) const
{
    return listByTime(userId, books, date);
}

DbResult<QList<Bill>> BillDao::listByMonth(const QString& userId, const Book& book,
                                           const DateFilter& date) const
{
    const BookFilter books(book);
    return listByTime(userId, books, date, book.config);
}

DbResult<QList<std::shared_ptr<Bill>>> BillDao::listSharedByMonth(const QString& userId, const Book& book,
                                                                  const DateFilter& date) const
{
    // The statement, order and completion of listByMonth's single book.
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, book.config);
    const Conditions where = timeConditions(userId, book.bookid, start, end);
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = billOrderCols(false);
    return readSharedList(where.wheres, where.args, options, {true, {}, false, true, nullptr});
}

DbResult<QList<std::shared_ptr<Bill>>> BillDao::listSharedByMonth(const QString& userId, const Book& book,
                                                                  const DateFilter& date,
                                                                  const QList<qint64>& ids) const
{
    if (ids.isEmpty())
        return QList<std::shared_ptr<Bill>>();
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, book.config);
    Conditions where = timeConditions(userId, book.bookid, start, end);
    QVariantList args;
    for (qint64 id : ids)
        args << id;
    where.add(anyOf(QStringLiteral("id"), args.size()), args);
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = billOrderCols(false);
    return readSharedList(where.wheres, where.args, options, {true, {}, false, true, nullptr});
}

DbResult<QList<Bill>> BillDao::listByMember(const QString& userId, const QString& memberId,
                                            const DateFilter& date, const BookFilter& books) const
{
    TimeListOptions options;
    options.memberId = memberId;
    return listByTime(userId, books, date, std::nullopt, options);
}

DbResult<QList<Bill>> BillDao::listByCategory(const QString& userId, qint64 bookId, qint64 cateId,
                                              const DateFilter& date, const std::optional<BookConfig>& config,
                                              bool withSubs) const
{
    QList<qint64> cateIds{cateId};
    if (withSubs) {
        const DbResult<QList<qint64>> subs = CategoryDao().getSubListIds(cateId);
        if (!subs)
            return DbError{subs.error()};
        cateIds << subs.value();
    }
    const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, config);
    // The category and its sub-categories in one statement, so the list
    // comes out in the bill order without a merge.
    Conditions where = timeConditions(userId, bookId, start, end);
    QVariantList ids;
    for (qint64 id : cateIds)
        ids << id;
    where.add(anyOf(QStringLiteral("cateid"), ids.size()), ids);
    return queryBills(where, billOrderCols(), true);
}

BillDao::Conditions BillDao::assetConditions(const QString& userId, qint64 assetId, qint64 startTimeInSec,
                                             qint64 endTimeInSec)
{
    Conditions where;
    // The unary plus keeps SQLite off the user's time index, which it would
    // otherwise prefer for the order and walk every bill of the user with;
    // an account holds a small part of them, found through its three indexes.
    where.add(QStringLiteral("+userid=?"), {userArg(userId)});
    where.add(QStringLiteral("(assetid=? OR fromid=? OR targetid=?)"), {assetId, assetId, assetId});
    where.add(kNotDeleted, {Bill::kStatusDeleted});
    if (startTimeInSec >= 0)
        where.add(QStringLiteral("time>=?"), {startTimeInSec});
    if (endTimeInSec > 0)
        where.add(QStringLiteral("time<=?"), {endTimeInSec});
    return where;
}

DbResult<QList<Bill>> BillDao::listByAsset(const QString& userId, qint64 assetId, qint64 startTimeInSec,
                                           qint64 endTimeInSec) const
{
    return queryBills(assetConditions(userId, assetId, startTimeInSec, endTimeInSec), billOrderCols(), true);
}

DbResult<QList<qint64>> BillDao::assetMonthHeads(const QString& userId, qint64 assetId) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    // Each month's head is the newest bill below a bound among the account's
    // three (column, time) indexes; the bound then moves to the start of that
    // bill's month. A column's newest bill below the bound stays its answer
    // while the bound is above it, so a column is probed again only once the
    // bound passes its last answer: about one probe a month on the account's
    // busiest column and a few on the others, never a walk over its bills.
    // The unary plus keeps the user's indexes out, as above.
    static const QString newestBelow = QStringLiteral(
        "SELECT time FROM user_bill WHERE %1=? AND time<? AND time>0 AND +userid=? AND status!=? "
        "ORDER BY time DESC LIMIT 1");
    static const QString probes[3] = {newestBelow.arg(QStringLiteral("assetid")),
                                      newestBelow.arg(QStringLiteral("fromid")),
                                      newestBelow.arg(QStringLiteral("targetid"))};
    constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    qint64 answers[3] = {0, 0, 0};
    bool probed[3] = {false, false, false};
    QVariantList args{assetId, QVariant(), userArg(userId), Bill::kStatusDeleted};
    // Each column's statement is taken from the cache once and run again
    // for every probe: the busiest account has hundreds of months, and a
    // lookup in the cache costs more than the probe's own step.
    std::optional<StatementCache::Lease> leases[3];
    QList<qint64> heads;
    qint64 bound = std::numeric_limits<qint64>::max();
    for (;;) {
        qint64 head = kNone;
        for (int c = 0; c < 3; ++c) {
            if (!probed[c] || (answers[c] != kNone && answers[c] >= bound)) {
                args[1] = bound;
                if (leases[c]) {
                    if (const DbResult<void> ran = leases[c]->rows().run(args); !ran)
                        return DbError{ran.error()};
                } else {
                    DbResult<StatementCache::Lease> lease =
                        DBProvider::db().statements().run(db.value(), probes[c], args);
                    if (!lease)
                        return DbError{lease.error()};
                    leases[c].emplace(std::move(lease).value());
                }
                SqlStatement& rows = leases[c]->rows();
                answers[c] = rows.next() && rows.kind(0) != RowSource::Kind::Null ? rows.integer(0) : kNone;
                if (!rows.error().isEmpty())
                    return DbError{rows.error()};
                probed[c] = true;
            }
            head = std::max(head, answers[c]);
        }
        if (head == kNone)
            break;
        heads << head;
        const qint64 next = getStartOfMonth(head);
        if (next >= bound) // a clock quirk must never loop
            break;
        bound = next;
    }
    return heads;
}

DbResult<bool> BillDao::changeAssetName(const QString& userId, qint64 assetId, const QString& oldName,
                                        const QString& newName) const
{
    const DbResult<QList<Bill>> bills = listByAsset(userId, assetId);
    if (!bills)
        return DbError{bills.error()};
    const QString arrow = QStringLiteral("->");
    QList<std::pair<qint64, QString>> changes;
    for (const Bill& bill : bills.value()) {
        const QString desc = bill.descinfo.value_or(QString());
        QString renamed;
        if (bill.type == Bill::kTransfer || bill.type == Bill::kCreditRepay) {
            if (desc.isEmpty())
                continue;
            // Only the side that names this account: another account whose
            // name merely starts or ends the same way keeps its text.
            renamed = desc;
            if (bill.fromid == assetId && renamed.startsWith(oldName + arrow))
                renamed = newName + renamed.mid(oldName.size());
            if (bill.targetid == assetId && renamed.endsWith(arrow + oldName))
                renamed = renamed.left(renamed.size() - oldName.size()) + newName;
        } else {
            if (bill.assetid != assetId)
                continue;
            renamed = newName;
        }
        if (renamed != desc || !bill.descinfo)
            changes.append({bill.id, renamed});
    }
    if (changes.isEmpty())
        return true;
    const DbResult<void> done = inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        for (const auto& [id, text] : changes) {
            const DbResult<bool> updated = updateFields(id, {{QStringLiteral("descinfo"), text}});
            if (!updated)
                return DbError{updated.error()};
        }
        return {};
    });
    if (!done)
        return DbError{done.error()};
    return true;
}

DbResult<QList<Bill>> BillDao::listByPackId(const QString& userId, qint64 packId,
                                            std::optional<qint64> assetId, bool sortByTimeDesc) const
{
    Conditions where;
    where.add(QStringLiteral("userid=?"), {userArg(userId)});
    where.add(QStringLiteral("packid=?"), {packId});
    where.add(kNotDeleted, {Bill::kStatusDeleted});
    if (assetId)
        where.add(QStringLiteral("assetid=?"), {*assetId});
    return queryBills(where, billOrderCols(!sortByTimeDesc), true);
}

DbResult<QList<Bill>> BillDao::search(const QString& userId, const QString& keyword, const DateFilter& date,
                                      const MoneyFilter* money, const TypesFilter& types,
                                      const BookFilter& books, const SourceFilter* source,
                                      const ImageFilter* images, bool withoutAccountOnly,
                                      bool withSubCategories, bool desc,
                                      const std::optional<QString>& categoryOwnerId, int limit) const
{
    const QString owner = categoryOwnerId.value_or(userId);
    QList<Conditions> wheres;
    QSet<qint64> bookIds;
    for (const Book& book : books.books()) {
        bookIds.insert(book.bookid);
        DbResult<Conditions> where =
            _searchConditions(userId, owner, book.bookid, keyword, date, money, types, source, images,
                              withoutAccountOnly, withSubCategories);
        if (!where)
            return DbError{where.error()};
        wheres << std::move(where).value();
    }
    // A book chosen twice is listed twice, each copy assembled on its own:
    // only distinct books are read together.
    if (wheres.size() > 1 && bookIds.size() == wheres.size()) {
        DbResult<std::optional<QList<Bill>>> together = _searchTogether(wheres, desc, limit);
        if (!together)
            return DbError{together.error()};
        if (together.value())
            return std::move(*together.value());
    }
    QList<QList<Bill>> lists;
    for (const Conditions& where : std::as_const(wheres)) {
        // The first bills of the merged list are among the first of each book.
        ListOptions options;
        options.whereEquals = false;
        options.orderCols = billOrderCols(!desc);
        options.limit = limit;
        DbResult<QList<Bill>> list = readList(where.wheres, where.args, options, {true, {}, false, true, nullptr});
        if (!list)
            return list;
        lists << std::move(list).value();
    }
    if (lists.size() == 1)
        return std::move(lists.first());
    QList<Bill> merged = mergeByTime(lists, desc);
    if (limit >= 0 && merged.size() > limit)
        merged.resize(limit);
    return merged;
}

DbResult<QList<BillDao::Conditions>>
BillDao::searchArms(const QString& userId, const QString& keyword, const DateFilter& date,
                    const MoneyFilter* money, const TypesFilter& types, const BookFilter& books,
                    const SourceFilter* source, const ImageFilter* images, bool withoutAccountOnly,
                    bool withSubCategories, const std::optional<QString>& categoryOwnerId) const
{
    const QString owner = categoryOwnerId.value_or(userId);
    QList<Conditions> arms;
    for (const Book& book : books.books()) {
        DbResult<Conditions> where = _searchConditions(userId, owner, book.bookid, keyword, date, money, types,
                                                       source, images, withoutAccountOnly, withSubCategories);
        if (!where)
            return DbError{where.error()};
        arms << std::move(where).value();
    }
    return arms;
}

DbResult<QString> BillDao::searchArmsSql(const QList<Conditions>& arms, const QString& columns, bool desc) const
{
    QStringList selects;
    for (const Conditions& where : arms) {
        const DbResult<QString> sql = generateWhereAndSQL(where.wheres, false);
        if (!sql)
            return DbError{sql.error()};
        selects << QStringLiteral("SELECT %1 FROM user_bill WHERE").arg(columns) + sql.value();
    }
    const DbResult<QString> order = buildOrderSQL(billOrderCols(!desc));
    if (!order)
        return DbError{order.error()};
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY") + order.value();
}

DbResult<QString> BillDao::searchTogetherSql(const QList<Conditions>& books, bool desc, int limit) const
{
    DbResult<QString> sql = searchArmsSql(books, QStringLiteral("*"), desc);
    if (!sql)
        return sql;
    if (limit >= 0)
        sql.value() += QStringLiteral(" LIMIT %1").arg(limit);
    return sql;
}

DbResult<std::optional<QList<Bill>>> BillDao::_searchTogether(const QList<Conditions>& books, bool desc,
                                                              int limit) const
{
    // One arm per book, each handed out by the book's time index in the
    // bill order and merged in that order by SQLite: the rows are read once
    // into one list, where reading each book's list and merging them moved
    // every bill once more. SQLite bounds the arms of a statement and its
    // values; a search past those bounds is read book by book.
    constexpr qsizetype kMaxArms = 64;
    constexpr qsizetype kMaxArgs = 900;
    QVariantList args;
    for (const Conditions& where : books)
        args << where.args;
    if (books.size() > kMaxArms || args.size() > kMaxArgs)
        return std::optional<QList<Bill>>();
    const DbResult<QString> sql = searchTogetherSql(books, desc, limit);
    if (!sql)
        return DbError{sql.error()};
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    DbResult<StatementCache::Lease> query = DBProvider::db().statements().run(db.value(), sql.value(), args);
    if (!query)
        return DbError{query.error()};
    DbResult<QList<Bill>> read = readWith<BillRowReader>(query.value().rows(), {});
    if (!read)
        return DbError{read.error()};
    QList<Bill> bills = std::move(read).value();

    // Each book's bills keep their order among themselves, so a bill's
    // refunds and reimbursement records of its own book stand where they
    // stood in that book's list. One of another book in the list would be
    // taken as the list's copy, where the book's own list reads it by id:
    // such a search is read book by book.
    QMultiHash<qint64, qint64> ownerBooks;
    for (const Bill& b : std::as_const(bills)) {
        if (!b.extra)
            continue;
        for (qint64 id : b.extra->getRefundBillIds() + b.extra->getBaoxiaoEDBillIds())
            ownerBooks.insert(id, b.bookId);
    }
    if (!ownerBooks.isEmpty()) {
        for (const Bill& b : std::as_const(bills)) {
            const auto [first, last] = ownerBooks.equal_range(b.id);
            if (std::any_of(first, last, [&b](qint64 ownerBook) { return ownerBook != b.bookId; }))
                return std::optional<QList<Bill>>();
        }
    }
    DbResult<QList<Bill>> assembled = BillListAssembler({true, {}, false, true}).assemble(std::move(bills));
    if (!assembled)
        return DbError{assembled.error()};
    QList<Bill> all = std::move(assembled).value();
    // SQLite orders a row without a pack id below every pack id, the list by
    // time as -1: only then is the merged list out of that order.
    const auto before = [desc](const Bill& a, const Bill& b) { return beforeByTime(a, b, desc); };
    if (!std::is_sorted(all.cbegin(), all.cend(), before))
        Bill::sortByTime(all, desc);
    return std::optional<QList<Bill>>(std::move(all));
}

DbResult<BillDao::Conditions>
BillDao::_searchConditions(const QString& userId, const QString& categoryOwnerId, qint64 bookId,
                           const QString& keyword, const DateFilter& date, const MoneyFilter* money,
                           const TypesFilter& types, const SourceFilter* source, const ImageFilter* images,
                           bool withoutAccountOnly, bool withSubCategories) const
{
    Conditions where;
    if (bookId == Book::kDefaultBookId) {
        where.add(QStringLiteral("userid=?"), {userArg(userId)});
        where.add(QStringLiteral("bookid=?"), {bookId});
    } else {
        where.add(QStringLiteral("bookid=?"), {bookId});
    }
    if (!date.isAll()) {
        // Both bounds inclusive: the end is the period's last second.
        where.add(QStringLiteral("time>=?"), {date.getStartDayInSec()});
        where.add(QStringLiteral("time<=?"), {date.getEndDayInSec()});
    }
    if (!types.isAll() && !types.types().isEmpty()) {
        QVariantList values;
        for (int t : types.types())
            values << t;
        where.add(anyOf(QStringLiteral("type"), values.size()), values);
    }
    if (source && source->source != SourceFilter::kAll) {
        switch (source->source) {
        case SourceFilter::kRepeat:
            where.add(QStringLiteral("(platform=? OR platform=?)"),
                      {Bill::kSourceRepeat, Bill::kSourceRepeatOld});
            break;
        case SourceFilter::kImport:
            where.add(QStringLiteral("(platform>? AND platform!=? AND platform!=? AND platform!=?)"),
                      {0, Bill::kSourceRepeat, Bill::kSourceRepeatOld, Bill::kSourceInstallment});
            break;
        default:
            where.add(QStringLiteral("platform=?"), {source->source});
        }
    }
    if (money) {
        const double min = money->min;
        const double max = money->max;
        if (min >= 0 && max < 0)
            where.add(QStringLiteral("money>=?"), {min});
        else if (min < 0 && max > 0)
            where.add(QStringLiteral("money<=?"), {max});
        else if (min >= 0 && max >= 0 && min <= max)
            where.add(QStringLiteral("(money>=? AND money<=?)"), {min, max});
    }
    const DbResult<std::optional<Conditions>> keywordCondition =
        _buildSearchSQL(categoryOwnerId, bookId, keyword, withSubCategories);
    if (!keywordCondition)
        return DbError{keywordCondition.error()};
    if (keywordCondition.value())
        where.add(keywordCondition.value()->wheres.join(QStringLiteral(" ")), keywordCondition.value()->args);
    if (images) {
        if (images->image == ImageFilter::kWithImages)
            where.add(QStringLiteral("(images IS NOT NULL AND images!=?)"), {QStringLiteral("[]")});
        else if (images->image == ImageFilter::kWithoutImages)
            where.add(QStringLiteral("(images IS NULL OR images=?)"), {QStringLiteral("[]")});
    }
    where.add(kNotDeleted, {Bill::kStatusDeleted});
    if (withoutAccountOnly)
        where.add(QStringLiteral("assetid<=0 AND fromid<=0 AND targetid<=0"));
    return where;
}

DbResult<std::optional<BillDao::Conditions>> BillDao::_buildSearchSQL(const QString& userId, qint64 bookId,
                                                                      const QString& keyword,
                                                                      bool withSubCategories) const
{
    const QString escaped = escapeKeyword(keyword);
    if (escaped.isEmpty())
        return std::optional<Conditions>();
    const DbResult<QList<qint64>> cateIds = _searchCategory(userId, bookId, escaped, withSubCategories);
    if (!cateIds)
        return DbError{cateIds.error()};

    QStringList parts;
    QVariantList args;
    if (!cateIds.value().isEmpty()) {
        QStringList marks;
        for (qint64 id : cateIds.value()) {
            marks << QStringLiteral("?");
            args << id;
        }
        parts << QStringLiteral("cateid IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The escaped text reads as a number only when the keyword had nothing
    // to escape, so "50%" never turns into the amount 50.
    const double amount = ZVMoneyFormatter::string2Double(escaped, -1);
    if (amount > 0) {
        parts << QStringLiteral("money=?");
        args << amount;
    }
    const QString pattern = QLatin1Char('%') + escaped + QLatin1Char('%');
    const QString literal = withoutControls(keyword);
    if (parts.isEmpty() && literal.toUcs4().size() >= kWordIndexMinChars && remarkIndexReady()) {
        // Only remarks can hold the keyword: the word index finds the bills
        // whose remark holds its characters (in any case), and LIKE keeps
        // exactly the scan's matches among them (letters of ASCII in any
        // case, every other character as it is).
        QString phrase = literal;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        Conditions c;
        c.add(QStringLiteral("(id IN (SELECT rowid FROM bill_remark_fts WHERE bill_remark_fts MATCH ?) "
                             "AND remark LIKE ? ESCAPE '/')"),
              {QLatin1Char('"') + phrase + QLatin1Char('"'), pattern});
        return std::optional<Conditions>(c);
    }
    parts << QStringLiteral("remark LIKE ? ESCAPE '/'");
    args << pattern;

    Conditions c;
    c.add(QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')'), args);
    return std::optional<Conditions>(c);
}

bool BillDao::remarkIndexReady()
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return false;
    DbResult<StatementCache::Lease> query = DBProvider::db().statements().run(
        db.value(), QStringLiteral("SELECT value FROM bill_derived_meta WHERE key = ?"),
        {QString::fromLatin1(BillDerivedSchema::kFtsFillKey)});
    // A file without the index (read-only, or of a newer build) is scanned.
    if (!query)
        return false;
    RowSource& rows = query.value().rows();
    return rows.next() && rows.kind(0) == RowSource::Kind::Text &&
           rows.text(0) == QLatin1String(BillDerivedSchema::kDone);
}

DbResult<QList<qint64>> BillDao::_searchCategory(const QString& userId, qint64 bookId, const QString& escaped,
                                                 bool withSubCategories) const
{
    CategoryDao categories;
    ListOptions options;
    options.whereEquals = false;
    options.columns = {QStringLiteral("id"), QStringLiteral("parentid"), QStringLiteral("level"),
                       QStringLiteral("type")};
    QStringList wheres{QStringLiteral("name LIKE ? ESCAPE '/'"), QStringLiteral("bookid=?")};
    QVariantList args{QLatin1Char('%') + escaped + QLatin1Char('%'), bookId};
    if (bookId == Book::kDefaultBookId) {
        wheres << QStringLiteral("userid=?");
        args << userArg(userId);
    }
    const DbResult<QList<QVariantMap>> rows = categories.listAllRaw(wheres, args, options);
    if (!rows)
        return DbError{rows.error()};
    QList<qint64> ids;
    for (const QVariantMap& row : rows.value()) {
        const QVariant idValue = row.value(QStringLiteral("id"));
        if (idValue.isNull() || !idValue.isValid())
            continue;
        const qint64 id = idValue.toLongLong();
        const qint64 parent = row.value(QStringLiteral("parentid")).isNull()
                                  ? -1
                                  : row.value(QStringLiteral("parentid")).toLongLong();
        const int level = row.value(QStringLiteral("level")).toInt();
        if (withSubCategories && level == 1 && parent == -1) {
            const DbResult<QList<qint64>> subs = categories.getSubListIds(id);
            if (!subs)
                return DbError{subs.error()};
            ids << subs.value();
        }
        ids << id;
    }
    return ids;
}

DbResult<QList<Bill>> BillDao::loadBaoxiao(const QString& userId, qint64 bookId, BXFilterType mode,
                                           const KeywordFilter* keyword) const
{
    Conditions where;
    where.add(QStringLiteral("(userid=? OR userid='')"), {userArg(userId)});
    where.add(QStringLiteral("bookid=?"), {bookId});
    if (mode == BXFilterType::not_)
        where.add(QStringLiteral("type=?"), {Bill::kBaoxiao});
    else
        where.add(QStringLiteral("(type=? OR type=? OR type=?)"),
                  {Bill::kBaoxiao, Bill::kBaoxiaoRecord, Bill::kRefund});
    // Nearly every bill is synced, so the status index narrows nothing; the
    // unary plus keeps SQLite on the book's time index (five times faster on
    // a book among a million bills).
    where.add(QStringLiteral("+status=?"), {Bill::kStatusSynced});
    if (keyword) {
        const DbResult<std::optional<Conditions>> keywordCondition =
            _buildSearchSQL(userId, bookId, keyword->keyword.value_or(QString()), false);
        if (!keywordCondition)
            return DbError{keywordCondition.error()};
        if (keywordCondition.value())
            where.add(keywordCondition.value()->wheres.join(QStringLiteral(" ")),
                      keywordCondition.value()->args);
    }
    // Refund bills and reimbursement records are read in the same pass only
    // so that their reimbursable bills find them in the reading's cache.
    const Filter keep = [mode](const Bill& bill) {
        if (bill.type != Bill::kBaoxiao)
            return false;
        switch (mode) {
        case BXFilterType::onlyHas:
            return bill.hasBaoxiaoedCompat();
        case BXFilterType::not_:
            return !bill.hasBaoxiaoedCompat();
        case BXFilterType::all:
            break;
        }
        return true;
    };
    return queryBills(where, billOrderCols(), true, keep, false, mode != BXFilterType::not_);
}

DbResult<qint64> BillDao::findLastBillByCategory(const QString& userId, const Category& category) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = billOrderCols();
    options.limit = 1;
    options.columns = {QStringLiteral("assetid")};
    const DbResult<QList<QVariantMap>> rows = listAllRaw(
        {QStringLiteral("(userid=? OR userid='')"), QStringLiteral("bookid=?"), QStringLiteral("cateid=?"),
         kNotDeleted, QStringLiteral("time<=?"), QStringLiteral("type!=?"), QStringLiteral("type!=?")},
        {userArg(userId), category.bookId.value_or(Book::kDefaultBookId), category.id.value_or(-1),
         Bill::kStatusDeleted, Clock::instance().nowSec(), Bill::kBaoxiaoRecord, Bill::kRefund},
        options);
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return qint64(-1);
    const QVariant asset = rows.value().first().value(QStringLiteral("assetid"));
    return asset.isNull() ? qint64(-1) : asset.toLongLong();
}

DbResult<qint64> BillDao::findLastBillOfTransfer(const QString& userId, qint64 bookId) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = billOrderCols();
    options.limit = 1;
    options.columns = {QStringLiteral("fromid")};
    const DbResult<QList<QVariantMap>> rows = listAllRaw(
        {QStringLiteral("(userid=? OR userid='')"), QStringLiteral("bookid=?"),
         QStringLiteral("(type=? OR type=?)"), kNotDeleted},
        {userArg(userId), bookId, Bill::kTransfer, Bill::kCreditRepay, Bill::kStatusDeleted}, options);
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return qint64(-1);
    const QVariant from = rows.value().first().value(QStringLiteral("fromid"));
    return from.isNull() ? qint64(-1) : from.toLongLong();
}

QString BillDao::unSyncCountSql()
{
    // The unary plus keeps SQLite off the user's indexes: with them it counts
    // by walking every bill of the user (half a second on a million bills,
    // asked after every push) instead of the few waiting ones the status
    // index holds.
    return QStringLiteral("SELECT COUNT(id) AS n FROM user_bill WHERE (+userid=? OR +userid='') "
                          "AND (status=? OR status=?) AND type!=?");
}

DbResult<int> BillDao::getUnSyncCount(const QString& userId) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    const DbResult<QList<QVariantMap>> rows =
        queryRows(db.value(), unSyncCountSql(),
                  {userArg(userId), Bill::kStatusDeleted, Bill::kStatusChanged, Bill::kPack});
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return 0;
    return rows.value().first().value(QStringLiteral("n")).toInt();
}

BillDao::Conditions BillDao::periodBound(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec)
{
    Conditions c;
    if (bookId == Book::kDefaultBookId)
        c.add(QStringLiteral("userid=?"), {userArg(userId)});
    c.add(QStringLiteral("bookid=?"), {bookId});
    c.add(QStringLiteral("time>=?"), {startSec});
    c.add(QStringLiteral("time<=?"), {endSec});
    return c;
}

DbResult<qint64> BillDao::countWhere(const Conditions& where) const
{
    const DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    // The id is the row's key and never NULL: counting rows reads nothing
    // of the index entries, where COUNT(id) read every entry's id (half of
    // the count of a large book's period).
    QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM user_bill");
    if (!where.wheres.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.wheres.join(QStringLiteral(" AND "));
    const DbResult<QList<QVariantMap>> rows = queryRows(db.value(), sql, where.args);
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return qint64(0);
    return rows.value().first().value(QStringLiteral("n")).toLongLong();
}

DbResult<std::optional<qint64>> BillDao::edgeTime(const Conditions& where, bool oldest) const
{
    ListOptions options;
    options.whereEquals = false;
    options.limit = 1;
    options.columns = {QStringLiteral("time")};
    options.orderCols = {OrderByCol{QStringLiteral("time"), oldest}};
    const DbResult<QList<QVariantMap>> rows = listAllRaw(where.wheres, where.args, options);
    if (!rows)
        return DbError{rows.error()};
    if (rows.value().isEmpty())
        return std::optional<qint64>();
    return std::optional<qint64>(rows.value().first().value(QStringLiteral("time")).toLongLong());
}

} // namespace zv
