#pragma once

#include "model/import_bill.h"
#include "model/import_pack_info.h"
#include "model/read_result.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

namespace zv {

/// The server's answer to an uploaded import file (and an entry of the list
/// of earlier imports): the bills it parsed and what the import will create.
/// Read from server replies only; never stored.
class ImportPack final
{
public:
    /// A row of the file that did not become a bill, and why (in the user's language).
    struct SkippedRow
    {
        qint64 row = 0; // counted from 1, blank lines left out
        QString reason;
        QString text; // the row's fields joined by commas
    };

    qint64 id = -1; // the pack id the imported bills carry
    std::optional<QString> name;
    std::optional<qint64> time; // epoch seconds
    qint64 count = 0;           // bills the import brings in
    std::optional<qint64> spend_count;
    std::optional<qint64> income_count;
    std::optional<qint64> transfer_count;
    QStringList new_accounts;
    QList<ImportBill> billlist; // may hold fewer bills than `count`
    QStringList new_spend_cates;
    QStringList new_income_cates;
    std::optional<ImportPackInfo> info;
    QList<SkippedRow> skipped;

    /// Fails on a "billlist" entry that is not an object or an unreadable
    /// bill, a list key holding something other than a list, and wrong kinds;
    /// a "skipped" entry that is not an object is left out.
    static ReadResult<ImportPack> fromJson(const QJsonObject& json);
};

} // namespace zv
