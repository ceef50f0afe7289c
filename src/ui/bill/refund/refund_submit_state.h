#pragma once

#include "db/asset_data_helper.h"
#include "db/db_result.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/currency_values.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// The entry of a refund: a new one against a spending or reimbursable bill,
/// or a recorded refund (type 20) edited. Holds the amount text, time,
/// remark, account and conversion values, builds the values the server's
/// refund action takes and, once the server saved the refund, writes its
/// reply and the account balances on the device.
///
/// The conversion values follow the entry: a changed amount rescales them,
/// a changed account drops them, so the conversion is asked again at the
/// next save.
class RefundSubmitState final
{
public:
    /// A new refund of `source`.
    static RefundSubmitState forNew(const Bill& source, qint64 nowInSec);
    /// The refund bill `refund` edited; its source bill comes later
    /// (`setSourceBill`) unless given.
    static RefundSubmitState forEdit(const Bill& refund, const std::optional<Bill>& source = std::nullopt);

    bool isEdit() const { return m_refund.has_value(); }
    const std::optional<Bill>& refundBill() const { return m_refund; }
    const std::optional<Bill>& sourceBill() const { return m_source; }
    void setSourceBill(const Bill& source);

    const QString& amountText() const { return m_amountText; }
    /// A new amount; confirmed conversion values keep their ratio to it.
    void setAmountText(const QString& text);
    const QString& remark() const { return m_remark; }
    void setRemark(const QString& remark) { m_remark = remark; }
    qint64 time() const { return m_time; }
    void setTime(qint64 timeInSec) { m_time = timeInSec; }
    const std::optional<Asset>& account() const { return m_account; }
    /// A new account (or none); confirmed conversion values are dropped.
    void setAccount(const std::optional<Asset>& account);
    const std::optional<CurrencyValues>& conversion() const { return m_conversion; }
    /// The values the conversion dialog confirmed; the amount shows their source value.
    void setConversion(const CurrencyValues& values);

    /// What may still be refunded of the source bill: its money less its
    /// refunds (the edited refund among them), never below 0; 0 without it.
    double remainingRefundable() const;
    /// The typed amount, else the remaining refundable amount.
    double refundMoney() const;
    /// Passes without a conversion when the source bill is in one currency
    /// and the account (if any) is in the base currency, or once values are set.
    bool checkCurrency() const;
    /// The starting values of the conversion dialog.
    CurrencyValues conversionStart() const;

    /// The server's values for the refund: "money", "time", "remark" (when
    /// not empty), "billid" (editing), "assetid" (with an account), "images"
    /// (null without any) and "currency" (with conversion values).
    QJsonObject values(const std::optional<QStringList>& imageKeys) const;

    /// The server saved the refund: its reply bills are stored and the
    /// balances moved (the refund's amount onto the chosen account, an
    /// edited refund's old amount off its old account) in one transaction.
    /// Then the account events, "bill.add" or "bill.edit" with the reply's
    /// second bill (only when there are two), "bill.main_refresh_local".
    DbResult<void> applyReply(const QList<Bill>& reply) const;

    /// The balance writes of a saved refund, without events.
    static DbResult<AssetDataHelper::Outcome> processAsset(const std::optional<Bill>& oldRefund,
                                                            const std::optional<Asset>& account, double amount,
                                                            const std::optional<CurrencyValues>& values);

private:
    RefundSubmitState() = default;

    std::optional<Bill> m_source;
    std::optional<Bill> m_refund;
    QString m_amountText;
    QString m_remark;
    qint64 m_time = 0;
    std::optional<Asset> m_account;
    std::optional<CurrencyValues> m_conversion;
};

} // namespace zv
