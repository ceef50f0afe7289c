#pragma once

#include "model/asset.h"
#include "model/currency_values.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace zv {

class SelectBillNotifier;

/// The values of the reimbursement finish form and the rules between them:
/// the receiving account, a custom amount (none: the chosen bills' open
/// total), the time and the conversion values the conversion dialog gave.
class BaoxiaoFinishState final
{
public:
    static constexpr double kMaxAmount = 5e7;
    static inline const QString kLastAccountKey = QStringLiteral("bx_last_in_asset");

    /// What the completion has to do first.
    enum class Check
    {
        Mixed,       // bills of several currencies: refuse
        NeedConvert, // ask the conversion dialog first
        Pass,
    };

    BaoxiaoFinishState(std::shared_ptr<const SelectBillNotifier> selection, QDateTime now);

    bool assetOpen = true;
    bool timeOpen = false;
    std::optional<Asset> account;
    std::optional<double> customMoney;
    QDateTime time;
    std::optional<CurrencyValues> values;

    /// Reads the account of the last reimbursement (when accounts are on).
    void loadLastInAsset(const QString& userId);

    double selectMoney() const;
    double finalMoney() const;
    /// The source currency code of the chosen bills (the base currency when
    /// they carry none); none while nothing is chosen.
    std::optional<QString> srcCurrency() const;
    /// The sign shown with the amounts.
    QString srcCurrencySign() const;
    /// The "+" line under the account: the converted amount in the account's currency.
    QString convertedLine() const;

    /// A typed custom amount: false (nothing changes) above the limit;
    /// otherwise it becomes the amount and the conversion is dropped.
    bool setCustomText(const QString& text);
    Check checkCurrency() const;
    /// The values the conversion dialog starts from.
    CurrencyValues convertStart() const;
    /// The dialog's answer: kept, and its source value becomes the amount.
    void onConverted(const CurrencyValues& converted);
    /// After a reimbursement the server took: the amount and conversion go,
    /// the account is remembered for next time.
    void onDone();

private:
    std::shared_ptr<const SelectBillNotifier> m_selection;
};

} // namespace zv
