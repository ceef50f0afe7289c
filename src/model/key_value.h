#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// One row of the local key-value table: a small cache of JSON text under a
/// fixed key (for example the book cover list under "book_covers").
class KeyValue final : public IBean
{
public:
    std::optional<QString> key; // primary key of the table
    std::optional<QString> value;

    /// None for an object without "key"; both keys texts or null.
    static ReadResult<KeyValue> fromJson(const QJsonObject& json);
    /// "key" and "value"; also the row form.
    QJsonObject toJson() const override;
};

} // namespace zv
