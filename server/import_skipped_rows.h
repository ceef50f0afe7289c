#pragma once

#include "server/import_csv_bills.h"

#include <QJsonArray>
#include <QString>

#include <optional>

namespace zv::server {

/// The words of the import about rows and files it cannot read, in the
/// caller's language.
class ImportSkippedRows final
{
public:
    /// At most this many skipped rows go into a batch's preview.
    static constexpr int kListed = 200;

    ImportSkippedRows() = delete;

    /// The reason of a skipped row.
    static QString reasonText(ImportCsvBills::Reason reason, bool chinese);
    /// The rows a batch could not read: [{"row", "reason", "text"}], at most `kListed`.
    static QJsonArray toJson(const ImportCsvBills& parsed, bool chinese);
    /// The refusal of a workbook that cannot be read.
    static QString damagedText(bool chinese);
    /// The refusal of a file beyond a bound of `ImportReadLimits`, naming the bound.
    static QString boundText(ImportReadLimits::Bound bound, bool chinese);
    /// For a file without bills: the first skipped rows and why ("" when none).
    static QString firstReasons(const std::optional<ImportCsvBills>& parsed, bool chinese);
};

} // namespace zv::server
