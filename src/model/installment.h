#pragma once

#include "model/ibean.h"
#include "model/installment_data.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// A credit-card installment plan as the server keeps it: a purchase (the
/// principal) and its fee spread over monthly periods. The server makes the
/// period bills; the device caches the plans and shows them.
class Installment final : public IBean
{
public:
    static constexpr int kStatusRunning = 1;
    static constexpr int kStatusDone = -1;
    static constexpr int kStatusError = -3;

    std::optional<qint64> dataId; // "id"
    std::optional<QString> name;
    std::optional<QString> userid;
    std::optional<qint64> assetid; // the credit card
    std::optional<int> type = 1;
    std::optional<qint64> startInSec = 0;  // "starttime": date of the first period
    std::optional<qint64> createInSec = 0; // "createtime"
    std::optional<qint64> updateInSec = 0; // "updatetime"
    std::optional<int> totalCount = 0;     // "totalcount": number of periods
    std::optional<int> count = 0;          // periods already repaid
    double totalMoney = 0;                 // "totalmoney": principal of the purchase
    double totalFee = 0;                   // "totalfee"
    double money = 0;                      // principal still to be repaid
    double fee = 0;                        // fee still to be repaid
    int status = kStatusRunning;
    std::optional<qint64> packId;   // "packid": shared by the plan's bills
    std::optional<int> inCount = 1; // "incount": 1 counts against the card
    std::optional<InstallmentData> data;

    /// A new plan for the editor: fee "ave", remainder "first".
    static Installment newInstance();

    /// Reads the JSON form or a table row. The four amounts are read
    /// leniently (a number, a decimal text, null as 0; another text fails);
    /// "status" must be a present integer; "data" may be an object or its
    /// JSON text. An absent key other than the amounts gives null.
    static ReadResult<Installment> fromJson(const QJsonObject& json);

    /// The server form, "data" as a nested object (or null).
    QJsonObject toJson() const override;
    /// The table row, "data" as JSON text ("null" without one).
    QVariantMap toDbJson() const override;

    /// What is still to be repaid: money plus fee, rounded to cents.
    double getMoneyWithFee() const;
    /// Whether the plan's remainder counts against its card: in-count flag 1
    /// and not completed.
    bool isCountedAgainstCard() const { return inCount == 1 && status != kStatusDone; }

private:
    QJsonObject writeJson(bool asText) const;
};

} // namespace zv
