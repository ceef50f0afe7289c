#pragma once

#include "db/db_result.h"
#include "model/billlist/month_bill_source.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>
#include <utility>

namespace zv {

/// Reads the kept month totals of one account (the rows AccountMonthFold
/// makes, BillDerivedSchema): a month list of the account shows a whole
/// month's header without reading its bills.
///
/// The rows answer only while they equal a reading of the month's bills:
/// the count from scratch is done in the current base currency and time
/// zone by triggers that mark an account's change, every row of the month
/// is kept in the currency asked for, no day of the month is marked changed
/// in any book, and no bill of the month lies outside every book.
class KeptAccountMonths final
{
public:
    /// The totals of the user's account `assetId` over the local month of
    /// `head`, summed over every book, in `currency`; none when they do
    /// not answer now and the month's bills must be read. A month without
    /// bills of the account gives empty totals.
    static DbResult<std::optional<MonthBillSource::MonthTotals>> read(const QString& userId, qint64 assetId,
                                                                      qint64 head, const QString& currency);

    /// The statements `read` runs for that month when it answers, with
    /// their values, in order: what a reading of those totals costs at least.
    static QList<std::pair<QString, QVariantList>> statements(const QString& userId, qint64 assetId,
                                                              qint64 head);
};

} // namespace zv
