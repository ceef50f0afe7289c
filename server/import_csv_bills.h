#pragma once

#include "server/import_read_limits.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

namespace zv::server {

/// The bills of an uploaded export (CSV, xlsx or xls), as the import service
/// reads them. The header row is the first that names a time and an amount
/// column (the exports open with lines about the account); columns are found
/// by the titles the payment platforms and this application's own export
/// use, in either language. Rows that are closed or failed trades are left
/// out; a row with neither a time nor an amount is not a bill (a blank or a
/// closing line). Any other row that cannot become a bill is kept in
/// `skipped` with its reason. Times are read in the zone `offsetSec` east of
/// UTC. Each bill carries its type, money, time, remark, account names,
/// fee or coupon, flags and reimbursed mark ("extra"), a currency other than
/// `baseCurrency` ("extra.curr"), and for spending, income and reimbursable
/// spending the category name ("catename", with "_cate", "_sub" and the
/// category kind "_kind" for the service), and the addresses of its pictures
/// ("images"). Refunds and reimbursement records come with the bill of the
/// file they name (this application's export: "ID" and "关联账单"), as
/// places in `bills`: "_source" on them, "_refunds" and "_reimbursements"
/// ([place, amount] each) on the bill.
struct ImportCsvBills
{
    enum class Reason
    {
        Time,        // the time cannot be read
        Amount,      // the amount cannot be read
        Type,        // the type is not one the import knows
        LinkedType,  // a debt: made from its own page
        LinkedSource // a refund or reimbursement record whose bill is not in the file
    };
    struct Skipped
    {
        int row = 0; // counted from 1, blank lines left out
        Reason reason = Reason::Type;
        QString text; // the row's fields joined by commas
    };

    QList<QJsonObject> bills;
    QStringList accounts;             // account names in order of first use
    QList<QPair<QString, int>> cates; // (name, kind) in order of first use
    QList<Skipped> skipped;
    /// The file is a spreadsheet that cannot be read.
    bool damaged = false;
    /// The first row (counted from 1, blank lines left out) whose amount is
    /// beyond what the app can enter; 0 when every amount fits.
    int beyondLimitsRow = 0;
    /// The bound of `ImportReadLimits` the file passed: its reading stopped
    /// there, and what was read is not a whole file.
    ImportReadLimits::Bound bound = ImportReadLimits::Bound::None;

    /// A spreadsheet (by its first bytes or its name: xlsx, xls) or a CSV
    /// file, read a row at a time: no more than one row is held besides the
    /// bills. None when the file holds no header row.
    static std::optional<ImportCsvBills> read(const QByteArray& bytes, qint64 offsetSec,
                                              const QString& fileName = {}, const QString& baseCurrency = {});
    /// The bills of rows already read.
    static std::optional<ImportCsvBills> fromRows(const QList<QStringList>& rows, qint64 offsetSec,
                                                  const QString& baseCurrency = {});
};

} // namespace zv::server
