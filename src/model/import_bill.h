#pragma once

#include "model/bill.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// A bill of an import pack as the server parsed it from the imported file,
/// with the category name the file gives (the category may not exist yet).
class ImportBill final : public Bill
{
public:
    std::optional<QString> catename;

    /// Fills only the keys an import carries; every other field keeps the
    /// bill's default. "id", "type", "time" must be present integers and
    /// "userid" a present text; a remark of another kind becomes its text form.
    static ReadResult<ImportBill> fromJson(const QJsonObject& json);
};

} // namespace zv
