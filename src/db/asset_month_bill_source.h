#pragma once

#include "model/billlist/month_bill_source.h"

#include <QString>

namespace zv {

/// An account's bills read one local month at a time from the bill table:
/// the months through the account's three (column, time) indexes, a few
/// probes per month, and a month's bills with the account's own statement
/// bounded to that month, whole or in outline (`BillOutlineReader`).
class AssetMonthBillSource final : public MonthBillSource
{
public:
    AssetMonthBillSource(QString userId, qint64 assetId) : m_userId(std::move(userId)), m_assetId(assetId) {}

    /// Empty when the read fails.
    QList<qint64> monthHeads() override;
    /// Empty when the read fails.
    QList<Bill> billsOfMonth(qint64 head) override;
    /// The month in outline; the whole bills when a row needs the whole
    /// reading; empty when the read fails.
    Outline outlineOfMonth(qint64 head) override;
    /// A part of the month in outline, through the account's three (column,
    /// time) indexes: each range stops at the part's end, where the whole
    /// month's statement sorts every bill of the month first.
    std::optional<Outline> partOfMonth(qint64 head, const std::optional<Position>& after, int count) override;
    /// The statement of `partOfMonth`, from the month's first bill or after
    /// a bill; its values in `partArgs`' order.
    static QString partSql(bool after);
    static QVariantList partArgs(const QString& userId, qint64 assetId, qint64 head,
                                 const std::optional<Position>& after, int count);
    /// Reads the bills whole by their ids, with their categories and
    /// sub-bills as a list reading gives them.
    bool complete(const QList<std::shared_ptr<Bill>>& bills) override;
    /// The month's totals kept for the account (KeptAccountMonths); none
    /// when they do not answer now or the read fails.
    std::optional<MonthTotals> keptTotals(qint64 head, qint64 listAsset, const QString& currency) override;

private:
    QString m_userId;
    qint64 m_assetId;
};

} // namespace zv
