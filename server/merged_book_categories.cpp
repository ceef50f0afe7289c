/*
 * Gives the bills that a book merge has already put into the target book categories of that book.
 * It collects the ids in the source's category tree, finds the target's bills that still carry
 * one, lets the category service map just those ids, and writes each bill back with its new id.
 * The bills must have changed book before this runs.
 */
#include "server/merged_book_categories.h"

#include "server/bill_sync_server.h"
#include "server/category_list_service.h"

#include <QJsonArray>
#include <QSet>

namespace zv::server {

void MergedBookCategories::move(CategoryListService& categories, BillSyncServer& bills, const QString& userId,
                                qint64 sourceBookId, qint64 targetBookId)
{
    const auto idOf = [](const QJsonObject& o, const QString& key) {
        return o.value(key).toVariant().toLongLong();
    };
    QSet<qint64> sourceIds;
    for (const QJsonObject& top : categories.tree(userId, sourceBookId)) {
        sourceIds.insert(idOf(top, QStringLiteral("id")));
        for (const QJsonValue& sub : top.value(QStringLiteral("sublist")).toArray())
            sourceIds.insert(idOf(sub.toObject(), QStringLiteral("id")));
    }
    // With no source categories no bill could match, so the target's bills are not even read.
    if (sourceIds.isEmpty())
        return;
    // The moved bills: in the target now, naming a category of the source.
    QList<QPair<QString, QJsonObject>> moved;
    QSet<qint64> used;
    for (const auto& [writer, bill] : bills.billsInBook(targetBookId, userId)) {
        const qint64 cateId = idOf(bill, QStringLiteral("cateid"));
        if (sourceIds.contains(cateId)) {
            moved.append({writer, bill});
            used.insert(cateId);
        }
    }
    const QHash<qint64, qint64> map = categories.mergeInto(userId, sourceBookId, targetBookId, used);
    for (auto& [user, bill] : moved) {
        // An id absent from the map yields -1 and the bill keeps its category: with a map of 12 to
        // 40, a bill naming 12 is rewritten to 40, one naming 13 is left alone.
        const qint64 cateId = map.value(idOf(bill, QStringLiteral("cateid")), -1);
        if (cateId <= 0)
            continue;
        bill.insert(QStringLiteral("cateid"), cateId);
        // Stored under the writer that came with the bill, who need not be `userId`.
        bills.putBill(user, bill);
    }
}

} // namespace zv::server
