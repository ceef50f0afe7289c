#pragma once

#include "model/json_utils.h"

#include <QJsonObject>
#include <QVariantMap>

namespace zv {

/// Base of the records kept in local tables.
///
/// Conventions every record follows:
/// - Fields are public data members named as the server names them, with the
///   record's defaults as member initialisers. A field that may be null is a
///   std::optional (texts: std::optional<QString>, so null and "" stay apart).
/// - Ids are qint64 and never pass through a double.
/// - `toJson()` writes every key, nulls included, unless the record says a
///   key is written only under a condition. Keys are those of the server and
///   the column names of the record's table. (QJsonObject keeps keys sorted;
///   no reader gives key order a meaning.)
/// - `toDbJson()` is the table row (column -> value); by default the JSON
///   form converted with json::jsonToRow. Records with nested parts write them
///   as JSON text there.
/// - A static `fromJson(const QJsonObject&)` reads both the JSON form and a
///   row converted with json::rowToJson, with a JsonReader (model/json_read.h),
///   and answers a ReadResult: the record, none, or the first failure.
class IBean
{
public:
    virtual ~IBean() = default;

    /// The record in its JSON form.
    virtual QJsonObject toJson() const = 0;
    /// The row written to the record's table.
    virtual QVariantMap toDbJson() const { return json::jsonToRow(toJson()); }

protected:
    IBean() = default;
    IBean(const IBean&) = default;
    IBean(IBean&&) = default;
    IBean& operator=(const IBean&) = default;
    IBean& operator=(IBean&&) = default;
};

} // namespace zv
