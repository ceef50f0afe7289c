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
    p.hasMore = *hasMore == 1;
    p.count = *count;

    const QJsonValue sign = json.value(QStringLiteral("pagesign"));
    if (sign.isString())
        p.pageSign = sign.toString();
    else if (!sign.isNull() && !sign.isUndefined())
        return ReadResult<SyncParams>::failure(QStringLiteral("\"pagesign\" is not a text"));

    const QJsonValue times = json.value(QStringLiteral("lasttimes"));
    if (times.isObject()) {
        const QJsonObject obj = times.toObject();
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
        std::optional<qint64> id = json::exactInteger(v);
        if (!id && v.isString())
            id = json::integerFromText(v.toString());
        if (!id)
            return ReadResult<SyncResultPull>::failure(QStringLiteral("a deleted id is not an integer"));
        ids << *id;
    }
    if (!ids.isEmpty())
        page.deletes = ids;

    const QJsonValue changes = json.value(QStringLiteral("changes"));
    if (changes.isArray()) {
        QList<Bill> bills;
        for (const QJsonValue& v : changes.toArray()) {
            if (!v.isObject())
                return ReadResult<SyncResultPull>::failure(QStringLiteral("a changed bill is not an object"));
            ReadResult<Bill> bill = Bill::fromJson(v.toObject());
            if (!bill.ok())
                return ReadResult<SyncResultPull>::failure(QStringLiteral("changed bill: ") + bill.error());
            if (bill.hasValue())
                bills << *std::move(bill);
        }
        page.changes = bills;
    } else if (!changes.isNull() && !changes.isUndefined()) {
        return ReadResult<SyncResultPull>::failure(QStringLiteral("\"changes\" is not an array"));
    }

    const QJsonValue categories = json.value(QStringLiteral("categories"));
    if (categories.isArray()) {
        QList<Category> list;
        for (const QJsonValue& v : categories.toArray()) {
            if (!v.isObject())
                return ReadResult<SyncResultPull>::failure(QStringLiteral("a category is not an object"));
            ReadResult<Category> c = Category::fromJson(v.toObject());
            if (!c.ok())
                return ReadResult<SyncResultPull>::failure(QStringLiteral("category: ") + c.error());
            if (c.hasValue())
                list << *std::move(c);
        }
        page.categories = list;
    } else if (!categories.isNull() && !categories.isUndefined()) {
        return ReadResult<SyncResultPull>::failure(QStringLiteral("\"categories\" is not an array"));
    }
    return page;
}

} // namespace zv
