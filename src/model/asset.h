#pragma once

#include "model/asset_extra.h"
#include "model/credit_info.h"
#include "model/ibean.h"
#include "model/installment.h"
#include "model/loan_info.h"
#include "model/read_result.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// One of the user's accounts: cash, credit card, recharge (prepaid),
/// investment, or debt and loan. Changed on the server first and cached in
/// the asset table; the JSON form serves the server, the row form (nested
/// parts as JSON text) the table.
class Asset final : public IBean
{
public:
    // Types.
    static constexpr int kTypeCash = 1;
    static constexpr int kTypeCredit = 2;
    static constexpr int kTypeRecharge = 3;
    static constexpr int kTypeInvest = 4;
    static constexpr int kTypeDebtLoan = 5;
    // Sub-kinds of the server's catalogue.
    static constexpr int kSTypeDebt = 51; // money the user owes
    static constexpr int kSTypeLoan = 52; // money owed to the user
    // Status.
    static constexpr int kStatusNormal = 0;
    static constexpr int kStatusFinished = 1;
    static constexpr int kStatusHidden = 2;

    QString userid;
    qint64 assetId = -1; // "id"
    QString name;
    std::optional<QString> icon;
    std::optional<QString> color;
    /// Balance; negative on a credit card while money is owed.
    double money = 0;
    int incount = 1; // 1: counted in the total assets
    int type = kTypeCash;
    int stype = 12;
    std::optional<LoanInfo> loanInfo;     // "loan"
    std::optional<CreditInfo> creditInfo; // "credit"
    qint64 createtime = 0;
    int status = kStatusNormal;
    std::optional<AssetExtra> extra;
    int sort = 0;
    /// "lastpaytime": last credit-card repayment; null when built on the
    /// device, -1 when read without the key.
    std::optional<qint64> lastPayTime;
    std::optional<QString> currency; // null: the base currency
    std::optional<QString> remark;
    /// "installs": the card's installment plans; read, never written.
    std::optional<QList<Installment>> installmentList;
    /// Run-time only: last row of its kind in the grouped asset list.
    bool lastInGroup = false;

    Asset() = default;
    explicit Asset(QString userid) : userid(std::move(userid)) {}

    /// None for an empty object. Fails naming every missing key of "id",
    /// "userid", "name", "icon", "money" and "incount", and on any value of
    /// the wrong kind; "credit", "loan" and "extra" may be objects or their
    /// JSON text; "createtime" is read leniently.
    static ReadResult<Asset> fromJson(const QJsonObject& json);

    /// The server form; "currency" is the base currency code when unset;
    /// "installs" is never written.
    QJsonObject toJson() const override;
    /// The table row: "loan", "credit" and "extra" as JSON text ("null"
    /// when absent).
    QVariantMap toDbJson() const override;

    // Kinds.
    bool isCommon() const { return type == kTypeCash || type == kTypeRecharge || type == kTypeInvest; }
    bool isDebtLoan() const { return type == kTypeDebtLoan; }
    bool isFinished() const { return status == kStatusFinished; }
    bool isBaseCurrency() const;

    void addMoney(double x) { money += x; }
    /// Hides a shown asset and shows a hidden or finished one; only for
    /// types 1 to 4.
    void toggleVisible();

    /// The remaining amount of the plans that count against the card.
    double getInstallMoney() const;
    /// The balance net of those plans.
    double getMoneyWithInstalment() const;
    /// The card's available credit: its limit (the owner's, when the limit
    /// is shared) plus its balance (the shared balance when set).
    double getAvailable() const;
    /// The amount of a debt (stype 51, at most 0) or loan (stype 52, above 0).
    double getDebtLoanMoney() const;

    /// Sorts in place: credit cards first, then by type; within a type by
    /// sort, sub-kind and creation time.
    static void sortAssetByType(QList<Asset>& assets);

    /// Whether a credit card counts as repaid for (year, month): the last
    /// repayment fell in that month of that year, on or before the
    /// repayment day.
    static bool isHasPay(int payDay, std::optional<qint64> lastPayTime, int year, int month);

    /// Assets are the same asset when their ids are equal.
    bool operator==(const Asset& other) const { return assetId == other.assetId; }

private:
    QJsonObject writeJson(bool asText) const;
};

inline size_t qHash(const Asset& asset, size_t seed = 0)
{
    return ::qHash(asset.assetId, seed);
}

} // namespace zv
