#pragma once

#include "model/asset.h"
#include "model/asset_type.h"
#include "model/bank.h"
#include "net/api/asset_diff_params.h"
#include "ui/asset/submit/submit_asset_common_state.h"

#include <QObject>
#include <functional>
#include <optional>

namespace zv {

/// The values of the asset editor and its save steps: the chosen type and
/// bank, the texts, the currency, the counted-in-net-assets flag and a
/// credit card's limit, shared-limit card, statement and repayment days.
/// An edit starts from a copy of the account, so a failed save leaves the
/// opener's account as it was.
///
/// `save` checks the entry, builds the record and, when an edited balance
/// changed, asks about unsynced bills and the correction bill through the
/// view hooks before it hands over to `SubmitAssetCommonState::submitAsset`.
/// A busy flag covers the whole way: a refusal, leaving the correction page
/// or a failed reply clears it.
class SubmitAssetForm final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitAssetForm)

public:
    static constexpr int kNameMax = 30;
    static constexpr int kRemarkMax = 64;
    static constexpr int kBalanceMax = 12;
    /// Refused when a card's debt is below what its installments still owe.
    static QString installmentDebtRefusal();

    /// What the form asks of its view.
    struct ViewHooks
    {
        /// The name field takes the focus (name refusals).
        std::function<void()> focusName;
        /// Unsynced bills block a balance change.
        std::function<void()> showUnsyncedDialog;
        /// Opens the correction page; the callback hears its choices (none
        /// for "Do not generate"). Returns the page, whose end without an
        /// answer clears the busy flag.
        std::function<QObject*(std::function<void(const std::optional<AssetDiffParams>&)>, double newTotal,
                               double oldTotal)>
            openDiffPage;
    };

    SubmitAssetForm(SubmitAssetCommonOptions options, SubmitAssetCommonState* submit,
                    QObject* parent = nullptr);

    ViewHooks hooks;

    bool isEdit() const { return m_edit.has_value(); }
    bool isCredit() const { return m_type.type == Asset::kTypeCredit; }
    bool needBank() const { return m_type.needBank(); }
    bool isBusy() const { return m_busy; }

    /// "Edit Asset", or "Add Asset-" and the chosen type's name.
    QString title() const;
    /// A balance as the field shows it: no thousands, whole amounts without
    /// decimals, else two decimals.
    static QString balanceText(double value);

    const AssetType& assetType() const { return m_type; }
    const std::optional<Bank>& bank() const { return m_bank; }
    void setAssetType(const AssetType& type, const std::optional<Bank>& bank);
    /// The account-type row: the bank's name, else the type's, else the kind's.
    QString typeText() const;
    /// The account-type row's icon address.
    QString typeIcon() const;

    QString name;
    QString balance;
    QString remark;
    QString currency;
    bool incount = true;
    int stateDay = -1;
    std::optional<QString> payDate;
    bool statein = false;
    const std::optional<double>& creditLimit() const { return m_limit; }
    const std::optional<Asset>& sharedAsset() const { return m_shared; }
    /// Typing a limit drops the shared-limit card.
    void setCreditLimit(double limit);
    /// Choosing a card drops the limit; a card that shares another card's
    /// limit resolves to that card (none when it is gone).
    void setSharedAsset(const Asset& picked);
    bool sharedByOthers() const { return m_sharedByOthers; }
    std::optional<double> installTotal() const { return m_installTotal; }
    double startBalance() const { return m_startBalance; }

    /// The after-frame loads of an edit: the catalogue entry and bank of the
    /// account, a card's installment debt and whether other cards share its
    /// limit. Each emits `changed`.
    void initAssetType();
    void loadTotalInstall();
    void checkSharedByOthers();

    /// The Save button.
    void save();

signals:
    void changed();
    void busyChanged(bool busy);

private:
    void setBusy(bool on);
    void refuse(const QString& message, bool focusName = false);
    void submit(Asset record, std::optional<AssetDiffParams> diff, double newAmount);

    SubmitAssetCommonState* m_submit;
    std::optional<Asset> m_edit;
    AssetType m_type;
    std::optional<Bank> m_bank;
    bool m_bankPicked = false;
    std::optional<double> m_limit;
    std::optional<Asset> m_shared;
    bool m_sharedByOthers = false;
    std::optional<double> m_installTotal;
    double m_startBalance = 0;
    bool m_busy = false;
};

} // namespace zv
