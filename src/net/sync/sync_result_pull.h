#pragma once

#include "model/bill.h"
#include "model/category.h"
#include "model/read_result.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <optional>

namespace zv {

/// The paging part of one pull page. `bookId`, `pageOffset` and `pageSign`
/// are the server's cursor: the client sends them back unread.
struct SyncParams
{
    qint64 bookId = -1;
    qint64 pageOffset = 0;
    bool hasMore = false;
    qint64 count = 0;
    std::optional<QString> pageSign;
    /// Book id in decimal text (and "-1" for the account) to epoch seconds.
    std::optional<QJsonObject> lastTimes;

    /// "bookid", "pageoffset", "hasmore" and "count" must be integers;
    /// "pagesign" a text or null; "lasttimes" an object of integers or null.
    static ReadResult<SyncParams> fromJson(const QJsonObject& json);
};

/// A row of a pulled page that could not be read: left out of the page so
/// that the rest is stored and the pull goes on.
struct SkippedPullRow
{
    /// "bill 12" or "category 7" by the row's id, else by its place on the page ("bill #3").
    QString row;
    QString error;
};

/// One page of the pull.
struct SyncResultPull
{
    std::optional<QList<Bill>> changes;
    /// None when the page deletes nothing.
    std::optional<QList<qint64>> deletes;
    SyncParams params;
    std::optional<QList<Category>> categories;
    /// Bills and categories of the page that could not be read.
    QList<SkippedPullRow> skipped;
    /// Each bill of `changes` as the bill table stores it (Bill::toDbValues),
    /// in the same order, made where the page is read (`withRows`); empty
    /// when not made.
    QList<QVariantList> changeRows;

    /// Makes `changeRows` (on the thread that reads the page, so the one
    /// that writes it has only the statements left).
    void withRows();

    /// "deletes" is required (an array of ids); bills and categories that
    /// read as nothing are dropped, unreadable ones are left out and listed
    /// in `skipped`. A page whose own keys are missing or of another kind fails.
    static ReadResult<SyncResultPull> fromJson(const QJsonObject& json);
};

/// What `SyncResultPullParser` hands over: the page, or why it could not be read.
struct SyncResultPullRead
{
    std::optional<SyncResultPull> page;
    QString error;
};

} // namespace zv

Q_DECLARE_METATYPE(zv::SyncResultPullRead)
