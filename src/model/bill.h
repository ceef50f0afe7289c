#pragma once

#include "model/bill_extra.h"
#include "model/category.h"
#include "model/ibean.h"
#include "model/read_result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zv {

/// One money record of a book: spending, income, transfer, repayment, a debt
/// movement, reimbursable spending, refund or reimbursement record, or (type
/// 22) a display-only row that packs several reimbursement records.
///
/// Stored in the bill table with its row form (`toDbJson`), pushed to and
/// pulled from the server with its JSON form (`toJson`). Fields after
/// `bookName` are run-time only and never written.
class Bill : public IBean
{
public:
    // Types.
    static constexpr int kSpend = 0;
    static constexpr int kIncome = 1;
    static constexpr int kTransfer = 2;
    static constexpr int kCreditRepay = 3;
    static constexpr int kDebtReceive = 4; // a loan is paid back to the user
    static constexpr int kBaoxiao = 5;     // reimbursable spending
    static constexpr int kDebtBorrow = 6;
    static constexpr int kDebtLend = 7;
    static constexpr int kDebtRepay = 9;
    static constexpr int kDebtInterestOut = 10;
    static constexpr int kDebtInterestIn = 11;
    static constexpr int kRefund = 20;
    static constexpr int kBaoxiaoRecord = 21;
    static constexpr int kPack = 22; // display only, never pushed
    static constexpr int kAllTypes = -1;

    // Status.
    static constexpr int kStatusDeleted = 0; // deleted on the device, waiting for the push
    static constexpr int kStatusSynced = 1;
    static constexpr int kStatusChanged = 2; // new or changed, waiting for the push

    // Sources (`platform`); other positive values are import platform ids.
    static constexpr int kSourceByHand = 0;
    static constexpr int kSourceRepeatOld = 1;
    static constexpr int kSourceRepeat = 120;
    static constexpr int kSourceInstallment = 121;

    qint64 id = -1;
    QString userid; // empty: recorded while nobody was signed in
    qint64 bookId = -1;
    int type = kSpend;
    std::optional<QString> remark;
    double money = 0;
    int status = kStatusChanged;
    std::optional<qint64> cateid;
    qint64 time = 0; // epoch seconds
    qint64 createtime = 0;
    qint64 updatetime = 0;
    qint64 assetid = -1;
    qint64 fromid = -1;
    qint64 targetid = -1;
    std::optional<QString> descinfo;
    std::shared_ptr<const Category> parentCategory; // run-time only
    std::shared_ptr<const Category> category;       // may be shared by the bills of one list reading
    std::optional<BillExtra> extra;
    bool isGroupLast = false; // run-time only
    std::optional<QString> fromact;
    std::optional<QString> targetact;
    qint64 packId = -1;
    std::optional<QStringList> images; // object-storage names or "http..." addresses
    int platform = kSourceByHand;
    std::optional<QString> userName;
    std::optional<QString> bookName;
    // Run-time only.
    std::optional<QList<Bill>> packBills;    // on a pack row: the records merged into it
    std::optional<QList<Bill>> refundBills;  // refund bills named by extra.rfds
    std::optional<QList<Bill>> baoxiaoBills; // reimbursement records named by extra.bxs

    /// A new bill made on the device: a fresh id, status changed, created and
    /// updated now (whole epoch seconds); every other field at its default.
    static Bill newInstance(const QString& userid, int type, const std::optional<QString>& remark,
                            double money, qint64 time, const std::optional<QStringList>& images);

    /// Reads the JSON form or a bill-table row (json::rowToJson). Fails when
    /// "id", "type", "status" or "time" is not a present integer, "userid" not
    /// a present text, "money" not a present number, "bookid" a text that is
    /// not an integer, "extra" unreadable, an image entry not a text, or any
    /// other key holds a value of the wrong kind.
    static ReadResult<Bill> fromJson(const QJsonObject& json);

    /// The JSON form sent to the server: category and extension as objects,
    /// images as a list (null when there are none).
    QJsonObject toJson() const override;
    /// The bill-table row: extension as JSON text ("null" without one), images
    /// as JSON text of the list (null when there are none), no "category".
    QVariantMap toDbJson() const override;
    /// The columns of the bill-table row, in the order of toDbJson()'s keys.
    static const QStringList& dbColumns();
    /// toDbJson()'s values in the order of dbColumns(), made without the
    /// intermediate objects: a pulled page writes hundreds of rows at once.
    QVariantList toDbValues() const;
    /// The JSON text of toJson(), for debug output.
    QString toString() const;

    /// Bills are the same bill when their ids are equal.
    bool operator==(const Bill& other) const { return id == other.id; }

    // Classification.
    bool isAllSpend() const { return type == kSpend || type == kDebtInterestOut; }
    bool isAllIncome() const { return type == kIncome || type == kDebtInterestIn; }
    bool canRefund() const { return type == kSpend || type == kBaoxiao; }
    bool isNotCount() const { return extra && extra->isHasFlag(BillExtra::kFlagNotCount); }
    bool isNotBudget() const { return extra && extra->isHasFlag(BillExtra::kFlagNotBudget); }
    bool hasImages() const { return images && !images->isEmpty(); }
    bool hasRefunded() const { return extra && extra->hasRefunded(); }
    bool hasBaoxiaoedOld() const { return type == kBaoxiao && extra && extra->baoxiaoed == 1; }
    bool hasBaoxiaoEdV2() const { return type == kBaoxiao && extra && extra->hasBaoXiaoEdV2(); }
    bool hasBaoxiaoedCompat() const { return hasBaoxiaoedOld() || hasBaoxiaoEdV2(); }
    /// Whether the id names one of this bill's refunds or reimbursement records.
    bool isSubBill(qint64 subId) const;
    /// False for a missing bill and while nobody is signed in; otherwise
    /// whether the bill was recorded by somebody other than the signed-in user.
    static bool isOtherUserBill(const Bill* bill);

    // Accounts of debt bills: the debt or loan account and the other account.
    qint64 getDebtCurrentAssetId() const;
    qint64 getDebtAboutAssetId() const;
    /// Stores the id (-1 for none) where getDebtCurrentAssetId reads it; no change for other types.
    void setDebtCurrentAsset(qint64 assetId);
    /// Stores the id (-1 for none) where getDebtAboutAssetId reads it; no change for other types.
    void setDebtAboutAsset(qint64 assetId);
    /// The account that received an older-form reimbursement, else -1.
    qint64 getBaoxiaoAssetIdOld() const { return hasBaoxiaoedOld() ? targetid : -1; }
    /// The bill's account and its name (id -1 and no name for none).
    void setAsset(qint64 assetId, const std::optional<QString>& assetName);
    /// A transfer from one account to another; the text shown is "from->to".
    void setTransfer(qint64 fromAssetId, const QString& fromName, qint64 toAssetId, const QString& toName);

    // Setters of the extension data; each makes an empty extension when there is none.
    void setFeeOrCoupon(double value);
    void setFlag(int value);
    /// Null clears the currency amounts of an existing extension and makes none.
    void setCurrencyExtra(const std::optional<CurrencyExtra>& curr);
    /// Undoes a current-form reimbursement of a reimbursable bill.
    void markUnBaoxiao();

    // Amounts (sums through Decimal, rounded to cents at every step). A
    // currency of nothing stands for the user's base currency.
    /// The amount in that currency from the currency amounts: the source,
    /// target or base value whose code matches first (also when it is 0);
    /// nothing without currency amounts or without a match.
    static std::optional<double> getValueFromCurrency(const std::optional<QString>& currency,
                                                      const CurrencyExtra* curr);
    /// getValueFromCurrency of the bill's currency amounts, else `money`.
    double getMoneyInBase(const std::optional<QString>& currency = std::nullopt) const;
    /// The sum of the bills' getMoneyInBase in that currency; 0 for none.
    static double getSubBillsMoneyStat(const QList<Bill>* bills, const std::optional<QString>& currency);
    /// The loaded refund bills' amounts, when the bill names refunds in its extension.
    double getTotalRefundMoneyStat(const std::optional<QString>& currency = std::nullopt) const;
    /// The loaded reimbursement records' amounts, when the bill is reimbursed in the current form.
    double getBaoXiaoedMoneyStat(const std::optional<QString>& currency) const;
    /// The amount net of loaded refunds and reimbursements, in the bill's source currency.
    double getRealMoney() const;
    /// The older-form refund amount, else the sum of the refunds; 0 without extension data.
    double getTotalRefundMoney() const;
    /// The amount reimbursed: the current form's amounts, else the older
    /// form's amount (the whole bill when it is negative), else 0.
    double getBaoXiaoedMoneyCompat() const;
    /// The amount including fee or coupon: the source amount when the bill
    /// has currency amounts, else `money` plus the absolute fee or coupon.
    double getBillTotalMoney() const;

    /// Merges a reimbursement record into this pack row (type 22): keeps a
    /// copy of it, adds its source amount and its base-currency amount. The
    /// record itself is not changed.
    void addPackBill(const Bill& record);

    // Titles.
    /// The display title of a bill type; with `withCategory` and a category
    /// that has a name, spending, income, reimbursable spending and refunds
    /// name their category. A pack row (type 22) shows its record count from 2 on.
    static QString getBillTitle(int type, const Category* category = nullptr, int packCount = -1,
                                bool withCategory = true);
    /// getBillTitle of this bill, with the number of its packed records.
    QString getTitle(bool withCategory = true) const;
    /// Where to load an image from: a name beginning with "http" unchanged,
    /// else the image host, the name and a style suffix ("!hugesm240" or
    /// "!huge" for names ending in "_hg", "!webpsmall240" or "!webporigin"
    /// otherwise); nothing for a missing or empty name.
    static std::optional<QString> getImageUrls(const std::optional<QString>& name, bool small);

    // Sorting, in place.
    /// By time, then pack id, then id; newest first unless `desc` is false.
    static void sortByTime(QList<Bill>& bills, bool desc = true);
    /// Largest amount first; equal amounts newest first.
    static void sortByMoney(QList<Bill>& bills);
    /// Newest first; two reimbursement records by the creation of their source bills.
    static void sortBySourceBillTimeDesc(QList<Bill>& bills);

private:
    QJsonObject writeJson(bool asText) const;
};

} // namespace zv
