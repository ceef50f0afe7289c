#pragma once

#include "model/bill.h"
#include "model/stat/local_day_cache.h"
#include "model/stat/stat_set.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <map>
#include <tuple>

namespace zv {

/// Folds bills into the kept month totals of each account they name: a row
/// per book, local month, account (`assetid`, `fromid` or `targetid`) and
/// member, holding what a month-grouped list of that account adds up over
/// the same bills (BillListTotals with the list's account, in the account's
/// currency), the bill count and the count of each type.
///
/// A bill naming an account in two columns is one bill of that account.
class AccountMonthFold final
{
public:
    struct Row
    {
        qint64 bookId = 0;
        int month = 0;
        qint64 assetId = 0;
        QString userId;
        /// The currency the figures are in.
        QString currency;
        qint64 bills = 0;
        QMap<int, int> typeCounts;
        StatSet stat;
    };

    /// `currencies`: each account's own currency; an account without one
    /// (or not found) is counted in `baseCurrency`, as its list shows it.
    AccountMonthFold(QHash<qint64, QString> currencies, QString baseCurrency)
        : m_currencies(std::move(currencies)), m_base(std::move(baseCurrency))
    {
    }
    AccountMonthFold() = default;

    void add(const Bill& bill);
    QList<Row> rows() const;

    /// The type counts as kept in a row, and read back; false when the text
    /// is not such a value.
    static QByteArray packTypes(const QMap<int, int>& counts);
    static bool unpackTypes(QByteArrayView text, QMap<int, int>& counts);

private:
    using Key = std::tuple<qint64, int, qint64, QString>;

    void addTo(const Bill& bill, int month, qint64 assetId);

    QHash<qint64, QString> m_currencies;
    QString m_base;
    LocalDayCache m_days;
    std::map<Key, Row> m_rows;
};

} // namespace zv
