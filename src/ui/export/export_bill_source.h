#pragma once

#include "db/bill_list_assembler.h"
#include "db/db_result.h"
#include "model/bill.h"
#include "model/book.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "ui/export/export_account_names.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

/// The bills of one export, a calendar month at a time in the file's order
/// (time, pack id and id, all ascending or all descending): a ledger of a
/// million bills is never held at once, and the writer can keep the window
/// painting or stop between months.
///
/// Every database error fails the step that met it; an export that met one
/// writes nothing.
class ExportBillSource final
{
public:
    /// `assetIds` empty: every account; `types` none or all: every type.
    ExportBillSource(QString userId, Book book, const DateFilter& date, bool timeDesc,
                     std::optional<TypesFilter> types, QSet<qint64> assetIds);

    /// Whether the bill is of a chosen type and touches a chosen account.
    static bool keepBill(const Bill& bill, const std::optional<TypesFilter>& types, const QSet<qint64>& assetIds);

    /// Finds the months that hold the ledger's bills of the period, and reads
    /// the names of the accounts the bills name by id.
    DbResult<void> plan();
    bool atEnd() const { return !m_pending && m_done >= m_months.size(); }
    int stepCount() const { return static_cast<int>(m_months.size()); }
    int stepsDone() const { return m_done; }
    /// The kept bills of the next month (possibly none).
    DbResult<QList<Bill>> next();
    /// Reads one more month unless a month with a kept bill is already held
    /// for `next`; once `probing` ends, `hasBills` tells whether the export
    /// has any bill.
    DbResult<void> probe();
    bool probing() const { return !m_pending && m_done < m_months.size(); }
    bool hasBills() const { return m_pending.has_value() || m_read > 0; }
    /// Every kept bill of the period at once, for small ledgers and checks.
    DbResult<QList<Bill>> readAll();
    /// Bills handed out by `next` so far.
    qint64 billsRead() const { return m_read; }

private:
    DbResult<QList<Bill>> readMonth(const DateFilter& month) const;

    QString m_userId;
    Book m_book;
    DateFilter m_date;
    bool m_timeDesc = true;
    std::optional<TypesFilter> m_types;
    QSet<qint64> m_assetIds;
    ExportAccountNames m_accountNames;
    QList<DateFilter> m_months;
    int m_done = 0;
    std::optional<QList<Bill>> m_pending;
    qint64 m_read = 0;
    /// The categories read by earlier months of this export: a category is
    /// read once, not once per month.
    std::shared_ptr<BillListAssembler::Categories> m_categories =
        std::make_shared<BillListAssembler::Categories>();
};

} // namespace zv
