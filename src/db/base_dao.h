#pragma once

#include "db/table_access.h"
#include "model/json_utils.h"
#include "model/read_result.h"

#include <QList>

#include <functional>
#include <optional>

namespace zv {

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

    DbResult<QList<T>> listAll(const QStringList& wheres = {}, const QVariantList& whereArgs = {},
                               const ListOptions& options = {}, const Filter& filter = {}) const
    {
        const DbResult<QList<QVariantMap>> rows = listAllRaw(wheres, whereArgs, options);
        if (!rows)
            return DbError{rows.error()};
        return parseDB(rows.value(), filter);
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
};

} // namespace zv
