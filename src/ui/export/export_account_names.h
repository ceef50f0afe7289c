#pragma once

#include "db/db_result.h"
#include "model/bill.h"

#include <QHash>
#include <QPair>
#include <QString>

namespace zv {

/// The names of the user's accounts for the two account columns of an
/// export. A bill recorded in the app names its accounts by id only; an
/// imported one may carry them as text, which is kept. Read once per export.
class ExportAccountNames final
{
public:
    explicit ExportAccountNames(QHash<qint64, QString> names = {}) : m_names(std::move(names)) {}

    /// The stored accounts of the user, by id.
    static DbResult<ExportAccountNames> read(const QString& userId);

    /// The bill's first and second account ids in the order money moves
    /// (from, to); -1 for none. Spending, income and their kin have one.
    static QPair<qint64, qint64> accountIds(const Bill& bill);

    /// Gives an empty `fromact` or `targetact` the name of the account the
    /// bill holds by id, when that account is known.
    void fill(Bill& bill) const;

private:
    QHash<qint64, QString> m_names;
};

} // namespace zv
