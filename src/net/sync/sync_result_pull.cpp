/*
 * Turns the JSON of one pull page into a SyncResultPull in a single pass: paging values first,
 * then deleted ids, bills and categories. Errors have two levels. A fault in the page's own keys
 * or in a deleted id returns a failure and drops what was read so far, while a faulty bill or
 * category row is noted in `skipped` and reading goes on. The table rows are a separate step,
 * withRows, made from the bills already read.
 */
#include "net/sync/sync_result_pull.h"

#include "model/json_read.h"

#include <QJsonArray>

namespace zv {

namespace {

ReadResult<qint64> requiredInt(const QJsonObject& json, const QString& key)
{
    const std::optional<qint64> v = json::exactInteger(json.value(key));
    if (!v)
        return ReadResult<qint64>::failure(QStringLiteral("\"%1\" is not an integer").arg(key));
    return *v;
}

/// How a skipped row is named: by its id when it has a readable one.
QString rowName(const char* kind, const QJsonValue& row, qsizetype index)
{
    // toObject() gives an empty object for a row of another kind, so such a row has no id and is
    // named by its place. An id sent as the text "12" still gives "bill 12".
    const QJsonValue id = row.toObject().value(QStringLiteral("id"));
    std::optional<qint64> value = json::exactInteger(id);
    if (!value && id.isString())
        value = json::integerFromText(id.toString());
    return value ? QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(*value)
                 : QStringLiteral("%1 #%2").arg(QLatin1String(kind)).arg(index + 1);
}

} // namespace

ReadResult<SyncParams> SyncParams::fromJson(const QJsonObject& json)
{
    SyncParams p;
    const ReadResult<qint64> bookId = requiredInt(json, QStringLiteral("bookid"));
    if (!bookId.ok())
        return ReadResult<SyncParams>::failure(bookId);
    const ReadResult<qint64> offset = requiredInt(json, QStringLiteral("pageoffset"));
    if (!offset.ok())
        return ReadResult<SyncParams>::failure(offset);
    const ReadResult<qint64> hasMore = requiredInt(json, QStringLiteral("hasmore"));
    if (!hasMore.ok())
        return ReadResult<SyncParams>::failure(hasMore);
    const ReadResult<qint64> count = requiredInt(json, QStringLiteral("count"));
    if (!count.ok())
        return ReadResult<SyncParams>::failure(count);
    p.bookId = *bookId;
    p.pageOffset = *offset;
    // Only 1 means that more pages follow; another integer, such as 0 or 2, reads as false.
    p.hasMore = *hasMore == 1;
    p.count = *count;

    // A missing or null sign stays none, while an empty text is kept as a text, so the two remain
    // distinct.
    const QJsonValue sign = json.value(QStringLiteral("pagesign"));
    if (sign.isString())
        p.pageSign = sign.toString();
    else if (!sign.isNull() && !sign.isUndefined())
        return ReadResult<SyncParams>::failure(QStringLiteral("\"pagesign\" is not a text"));

    const QJsonValue times = json.value(QStringLiteral("lasttimes"));
    if (times.isObject()) {
        const QJsonObject obj = times.toObject();
        // The entries are only checked; the object is stored as it arrived, so it can go back to
        // the server unchanged. {"7": 5, "-1": 0} passes, and one entry with a fraction such as
        // 5.5 fails the page with its key in the message.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (!json::exactInteger(it.value()))
                return ReadResult<SyncParams>::failure(
                    QStringLiteral("\"lasttimes\" entry \"%1\" is not an integer").arg(it.key()));
        }
        p.lastTimes = obj;
    } else if (!times.isNull() && !times.isUndefined()) {
        return ReadResult<SyncParams>::failure(QStringLiteral("\"lasttimes\" is not an object"));
    }
    return p;
}

void SyncResultPull::withRows()
{
    // Cleared first, so a second call does not append the rows twice, and a page without bills
    // ends with an empty list.
    changeRows.clear();
    if (!changes)
        return;
    changeRows.reserve(changes->size());
    for (const Bill& bill : *changes)
        changeRows << bill.toDbValues();
}

ReadResult<SyncResultPull> SyncResultPull::fromJson(const QJsonObject& json)
{
    SyncResultPull page;
    const ReadResult<SyncParams> params = SyncParams::fromJson(json);
    if (!params.ok())
        return ReadResult<SyncResultPull>::failure(params);
    page.params = *params;

    const QJsonValue deletes = json.value(QStringLiteral("deletes"));
    if (!deletes.isArray())
        return ReadResult<SyncResultPull>::failure(QStringLiteral("\"deletes\" is not an array"));
    QList<qint64> ids;
    for (const QJsonValue& v : deletes.toArray()) {
        // Ids are accepted as numbers or as decimal text, so 15 and "15" give the same id. Unlike
        // a bill, an unreadable id is not skipped: it fails the page, so no deletion is lost
        // unnoticed.
        std::optional<qint64> id = json::exactInteger(v);
        if (!id && v.isString())
            id = json::integerFromText(v.toString());
        if (!id)
            return ReadResult<SyncResultPull>::failure(QStringLiteral("a deleted id is not an integer"));
        ids << *id;
    }
    // An empty array leaves `deletes` unset, so a caller has one case to test for no deletions.
    if (!ids.isEmpty())
        page.deletes = ids;

    const QJsonValue changes = json.value(QStringLiteral("changes"));
    // An array sets `changes` even when it is empty or all its rows were skipped; a missing or
    // null key leaves it unset.
    if (changes.isArray()) {
        QList<Bill> bills;
        const QJsonArray rows = changes.toArray();
        bills.reserve(rows.size());
        // The index counts the skipped and dropped rows too, so a name such as "bill #3" points to
        // the place in the received array.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonValue v = rows.at(i);
            if (!v.isObject()) {
                page.skipped << SkippedPullRow{rowName("bill", v, i), QStringLiteral("not an object")};
                continue;
            }
            // Three outcomes: an error is noted in `skipped`, a success without a value is dropped
            // without a note, and a bill is moved into the list.
            ReadResult<Bill> bill = Bill::fromJson(v.toObject());
            if (!bill.ok())
                page.skipped << SkippedPullRow{rowName("bill", v, i), bill.error()};
            else if (bill.hasValue())
                bills << *std::move(bill);
        }
        page.changes = bills;
    } else if (!changes.isNull() && !changes.isUndefined()) {
        return ReadResult<SyncResultPull>::failure(QStringLiteral("\"changes\" is not an array"));
    }

    // Same rules as for the bills. Both kinds share `skipped`, so its category entries follow the
    // bill entries.
    const QJsonValue categories = json.value(QStringLiteral("categories"));
    if (categories.isArray()) {
        QList<Category> list;
        const QJsonArray rows = categories.toArray();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonValue v = rows.at(i);
            if (!v.isObject()) {
                page.skipped << SkippedPullRow{rowName("category", v, i), QStringLiteral("not an object")};
                continue;
            }
            ReadResult<Category> c = Category::fromJson(v.toObject());
            if (!c.ok())
                page.skipped << SkippedPullRow{rowName("category", v, i), c.error()};
            else if (c.hasValue())
                list << *std::move(c);
        }
        page.categories = list;
    } else if (!categories.isNull() && !categories.isUndefined()) {
        return ReadResult<SyncResultPull>::failure(QStringLiteral("\"categories\" is not an array"));
    }
    return page;
}

} // namespace zv
