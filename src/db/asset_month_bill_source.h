#pragma once

#include "model/billlist/month_bill_source.h"

#include <QString>

namespace zv {

/// An account's bills read one local month at a time from the bill table:
/// the months through the account's three (column, time) indexes, a few
/// probes per month, and a month's bills with the account's own statement
/// bounded to that month.
class AssetMonthBillSource final : public MonthBillSource
{
public:
    AssetMonthBillSource(QString userId, qint64 assetId) : m_userId(std::move(userId)), m_assetId(assetId) {}

    /// Empty when the read fails.
    QList<qint64> monthHeads() override;
    /// Empty when the read fails.
    QList<Bill> billsOfMonth(qint64 head) override;

private:
    QString m_userId;
    qint64 m_assetId;
};

} // namespace zv
