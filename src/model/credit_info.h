#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace zv {

class Asset;

/// The credit-card data of an asset: statement day, repayment day, limit and
/// the card whose limit it shares.
///
/// The repayment day ("paydate2") is a text: "N" is the fixed day N of the
/// month, "Nd" is N days after the statement day.
class CreditInfo final : public IBean
{
public:
    std::optional<int> statedate = -1; // statement day of the month
    std::optional<QString> paydate2;
    double limit = -1; // -1: no limit set
    /// The card whose limit this card shares; null or below 1: its own limit.
    std::optional<qint64> shareid;
    /// 1: bills dated on the statement day belong to the statement closing
    /// that day; 0: to the next one.
    int statein = 0;

    // Run-time only, filled by the asset list statistics or the asset table's
    // look-up of the cards sharing one limit.
    std::shared_ptr<const Asset> sharedOwner;
    /// Summed balance, net of open installment plans, of the owner card and
    /// every card sharing its limit.
    std::optional<double> sharedBalance;

    /// None for an empty object. "paydate2" is taken when present (text or
    /// null); otherwise an older integer "paydate" is read as its decimal
    /// text (null as "-1"). Wrong kinds fail.
    static ReadResult<CreditInfo> fromJson(const QJsonObject& json);
    /// "statedate", "paydate2", "limit", "statein", and "shareid" when set.
    QJsonObject toJson() const override;

    /// Whether the card shares another card's limit.
    bool isSharedLimit() const { return shareid && *shareid >= 1; }

    /// True for a text ending in "d" (N days after the statement day).
    static bool isLaterPayDate(const std::optional<QString>& paydate);
    /// N of "N" or "Nd"; 0 when it cannot be read.
    static int getPayDateInt(const std::optional<QString>& paydate);
    /// "N" when `fixed`, else "Nd".
    static QString buildPayDate(int day, bool fixed);
    /// The repayment day as shown to the user.
    static QString getPayDateDisplay(const std::optional<QString>& paydate);

    /// The next repayment date at local midnight, from today; none when the
    /// statement day or the repayment day is not set.
    std::optional<QDateTime> getNextPayDate() const;
};

} // namespace zv
