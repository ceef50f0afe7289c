#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

namespace zv::server {

/// The bills of an uploaded CSV export, as the import service reads them.
/// The header row is the first that names a time and an amount column (the
/// exports open with lines about the account); columns are found by the
/// titles the payment platforms and this application's own export use.
/// Rows that are closed or failed trades, that move money neither in nor
/// out, or whose time or amount cannot be read are left out. Times are read
/// in the zone `offsetSec` east of UTC. Each bill carries its type, money,
/// time, remark and account names, and for spending and income the
/// category name ("catename", with "_cate" and "_sub" for the service).
struct ImportCsvBills
{
    QList<QJsonObject> bills;
    QStringList accounts;             // account names in order of first use
    QList<QPair<QString, int>> cates; // (name, type) in order of first use
    /// The first row (counted from 1, blank lines left out) whose amount is
    /// beyond what the app can enter; 0 when every amount fits.
    int beyondLimitsRow = 0;

    /// None when the file holds no header row.
    static std::optional<ImportCsvBills> read(const QByteArray& bytes, qint64 offsetSec);
};

} // namespace zv::server
