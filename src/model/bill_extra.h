#pragma once

#include "model/currency_extra.h"
#include "model/read_result.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

namespace zv {

/// Ids of sub-bills (refunds, reimbursement records) with the amount each
/// one covers, in the order they were read or added; an id occurs once.
using BillIdAmounts = QList<std::pair<qint64, double>>;

/// The extension data of a bill (its "extra" key): fee or coupon, refunds,
/// reimbursement in the older and the current form, the link of a refund or
/// reimbursement record back to its source bill, flag bits and the amounts
/// in several currencies.
///
/// Member initialisers are the values of an empty extension made by the
/// bill's setters; a key missing from JSON reads as the same value except
/// `bxsid` (0) and, with "refundid" present, `refundv` (null).
class BillExtra final
{
public:
    /// Flag bit: left out of income and spending totals.
    static constexpr int kFlagNotCount = 1;
    /// Flag bit: left out of budgets.
    static constexpr int kFlagNotBudget = 2;

    int baoxiaoed = 0;                 // older reimbursement form: 1 when reimbursed
    qint64 baoxiaotime = 0;            // older form: time of the reimbursement, as received
    double baoxiaov = -1;              // older form: amount reimbursed, negative = whole bill
    double transfee = 0;               // fee (positive) or coupon (negative)
    qint64 refundid = -1;              // older refund form: the one refund bill
    std::optional<double> refundv = 0; // older refund form: refunded amount
    std::optional<BillIdAmounts> rfds; // refund bill id -> amount refunded
    qint64 refundsid = -1;             // on a refund bill: id of the bill it refunds
    int flag = 0;                      // kFlagNotCount | kFlagNotBudget
    std::optional<BillIdAmounts> bxs;  // reimbursement record id -> amount reimbursed
    qint64 bxsid = -1;                 // on a reimbursement record: id of its source bill
    std::optional<CurrencyExtra> curr; // amounts in source, target and base currency

    /// Reads an extension leniently: numbers may be integers, floating-point
    /// values or texts, map keys are id texts. Fails on an amount that is not
    /// a number, a "curr" that is not an object or null, a non-empty "rfds"
    /// or "bxs" that is not an object.
    static ReadResult<BillExtra> fromJson(const QJsonObject& json);
    /// Writes "baoxiaoed", "baoxiaotime", "baoxiaov" and "transfee" always,
    /// every other key only when it carries something.
    QJsonObject toJson() const;

    /// The shared lenient readers (model/json_read.h), under the names
    /// records use for them.
    static qint64 parseAsInt(const QJsonValue& value, qint64 defaultValue = 0);
    static ReadResult<double> parseAsDouble(const QJsonValue& value, double defValue = 0);
    static ReadResult<QStringList> parseJsonImages(const QJsonObject& record);

    bool isHasFlag(int bit) const { return (flag & bit) != 0; }

    /// A refund of the older single form: both id and amount above 0.
    bool hasOldRefund() const { return refundid > 0 && refundv.value_or(0) > 0; }
    bool hasRefunded() const { return hasOldRefund() || (rfds && !rfds->isEmpty()); }
    /// The older-form amount, else the sum of the refunds (Decimal), 0 when none.
    double getTotalRefundMoney() const;
    QList<qint64> getRefundBillIds() const;
    int getRefundCount() const;

    bool hasBaoXiaoEdV2() const { return bxs && !bxs->isEmpty(); }
    QList<qint64> getBaoxiaoEDBillIds() const;
    int getBaoxiaoEDCount() const { return bxs ? static_cast<int>(bxs->size()) : 0; }

    bool operator==(const BillExtra&) const = default;
};

} // namespace zv
