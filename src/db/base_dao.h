#pragma once

#include "db/table_access.h"
#include "model/json_utils.h"
#include "model/read_result.h"

#include <QList>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

namespace zv {

/// A row that a listing left out because it could not be read as a record:
/// its key as text (empty when the key itself is unreadable) and why.
struct SkippedRow
{
    QString key;
    QString error;
};

/// The generic data-access object of one table over its record type T.
/// A subclass names the table (and its key column when not "id") and turns
/// rows into records and back; everything else is shared.
///
/// Data-access objects hold no state: make one where needed. All of them use
/// the one connection of DBProvider::db().
template <typename T> class BaseDao : public TableAccess
{
public:
    using Filter = std::function<bool(const T&)>;

    using TableAccess::TableAccess;

    /// The record of a row; nullopt for a row that holds no record (empty, or
    /// one the record's reading treats as none). An error when the row cannot
    /// be read. By default the record's own reading function.
    virtual DbResult<std::optional<T>> parseFromDB(const QVariantMap& row) const
    {
        if (row.isEmpty())
            return std::optional<T>();
        return fromRead(T::fromJson(json::rowToJson(row)));
    }
    /// The row written for a record; its keys are column names.
    virtual QVariantMap toDbRow(const T& record) const { return record.toDbJson(); }

    /// A record reading as a database result.
    static DbResult<std::optional<T>> fromRead(ReadResult<T> read)
    {
        if (!read.ok())
            return DbError{QStringLiteral("unreadable row: ") + read.error()};
        return std::move(read).optional();
    }

    /// Rows turned into records in row order; rows without a record are
    /// skipped before the filter, which keeps the records it answers true for.
    DbResult<QList<T>> parseDB(const QList<QVariantMap>& rows, const Filter& filter = {}) const
    {
        QList<T> out;
        out.reserve(rows.size());
        for (const QVariantMap& row : rows) {
            DbResult<std::optional<T>> rec = parseFromDB(row);
            if (!rec)
                return DbError{rec.error()};
            if (!rec.value())
                continue;
            if (filter && !filter(*rec.value()))
                continue;
            out.append(std::move(*rec.value()));
        }
        return out;
    }

    /// The records of the rows a statement gives, in row order, under the
    /// rules of parseDB. A table whose records can be read without the row
    /// map overrides it.
    virtual DbResult<QList<T>> readRecords(RowSource& rows, const Filter& filter = {}) const
    {
        const DbResult<QList<QVariantMap>> read = readRows(rows);
        if (!read)
            return DbError{read.error()};
        return parseDB(read.value(), filter);
    }

    DbResult<QList<T>> listAll(const QStringList& wheres = {}, const QVariantList& whereArgs = {},
                               const ListOptions& options = {}, const Filter& filter = {}) const
    {
        DbResult<StatementCache::Lease> query = select(wheres, whereArgs, options);
        if (!query)
            return DbError{query.error()};
        return readRecords(query.value().rows(), filter);
    }

    /// The records of those keys, in no particular order; keys without a row
    /// are skipped. One statement per kKeysPerStatement keys (keyChunks),
    /// not one per key.
    DbResult<QList<T>> listByIds(const QList<qint64>& ids) const
    {
        QList<T> out;
        ListOptions options;
        options.whereEquals = false;
        for (const QVariantList& chunk : keyChunks(ids)) {
            DbResult<QList<T>> part = listAll({keyInCondition(chunk.size())}, chunk, options);
            if (!part)
                return part;
            out << std::move(part).value();
        }
        return out;
    }

    DbResult<std::optional<T>> findById(const QVariant& id) const
    {
        const DbResult<std::optional<QVariantMap>> row = findItemById(id);
        if (!row)
            return DbError{row.error()};
        if (!row.value())
            return std::optional<T>();
        return parseFromDB(*row.value());
    }

    /// Writes the record's row, replacing a row with the same key.
    DbResult<bool> insertOrReplace(const T& record) const { return insertOrReplaceRow(toDbRow(record)); }
    /// The whole row is written again.
    DbResult<bool> update(const T& record) const { return insertOrReplace(record); }

    /// Writes every record in one transaction; with clearAllAtFirst the table
    /// is emptied inside the same transaction.
    DbResult<void> saveAll(const QList<T>& records, bool clearAllAtFirst = false) const
    {
        QList<QVariantMap> rows;
        rows.reserve(records.size());
        for (const T& r : records)
            rows << toDbRow(r);
        return saveAllRows(rows, clearAllAtFirst);
    }

protected:
    /// Called with the row of every record a reading keeps, on that row.
    using RowSeen = std::function<void(const RowSource& rows, const T& record)>;

    /// readRecords through a row reader that fills records straight from
    /// the statement's columns (constructed on the first row; `read` answers
    /// false for a row it leaves to parseFromDB).
    ///
    /// A row that cannot be read fails the whole listing, unless `skipped`
    /// is given: the row is then left out and listed there. `seen` is called
    /// on the row of every record kept.
    template <typename Reader>
    DbResult<QList<T>> readWith(RowSource& rows, const Filter& filter, QList<SkippedRow>* skipped = nullptr,
                                const RowSeen& seen = {}) const
    {
        QList<T> out;
        if (DbResult<void> read = appendWith<Reader>(rows, out, filter, skipped, seen); !read)
            return DbError{read.error()};
        return out;
    }

    /// readWith, appending the records to `into` (left as it was on a failure).
    template <typename Reader>
    DbResult<void> appendWith(RowSource& rows, QList<T>& into, const Filter& filter,
                              QList<SkippedRow>* skipped = nullptr, const RowSeen& seen = {}) const
    {
        // The row count is known only at the end and records can be large:
        // growing one list row by row would move them into ever larger
        // blocks several times, so each is built in a small block of its
        // own and moved once into a list of the right size.
        std::deque<T> read;
        std::optional<Reader> reader;
        while (rows.next()) {
            if (!reader)
                reader.emplace(rows);
            T& record = read.emplace_back();
            if (!reader->read(rows, record)) {
                const QVariantMap row = currentRow(rows, reader->columnNames());
                DbResult<std::optional<T>> parsed = parseFromDB(row);
                if (!parsed && skipped) {
                    skipped->append({row.value(getPKName()).toString(), parsed.error()});
                    read.pop_back();
                    continue;
                }
                if (!parsed)
                    return DbError{parsed.error()};
                if (!parsed.value()) {
                    read.pop_back();
                    continue;
                }
                record = std::move(*parsed.value());
            }
            if (filter && !filter(record))
                read.pop_back();
            else if (seen)
                seen(rows, record);
        }
        if (!rows.error().isEmpty())
            return DbError{rows.error()};
        const qsizetype need = into.size() + static_cast<qsizetype>(read.size());
        if (need > into.capacity())
            into.reserve(into.isEmpty() ? need : std::max(need, into.capacity() * 2));
        for (T& r : read)
            into.append(std::move(r));
        return {};
    }
};

} // namespace zv
