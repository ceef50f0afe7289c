#pragma once

#include "model/asset.h"
#include "model/asset_type.h"
#include "model/bank.h"
#include "model/bill.h"
#include "model/user_log.h"
#include "net/api/asset_diff_params.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace zv {

/// What the asset editor is opened with: the type (and the bank or coin
/// icon) chosen for a new account, or the account to edit.
struct SubmitAssetCommonOptions
{
    std::optional<AssetType> assetType{};
    std::optional<Bank> bank{};
    std::optional<Asset> editAsset{};
};

/// The saving side of the asset editor. `submitAsset` sends the filled-in
/// account to the server and, once the server has it, stores the server's
/// answer: the correction bill it made ("bill.add"), the account, one user
/// log record, the new name on the account's bills after a rename, then
/// "asset.submit", fresh grace periods and `closeRequested`. A failure
/// changes no table and leaves the editor open; a second save while one
/// runs sends nothing.
class SubmitAssetCommonState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitAssetCommonState)

public:
    explicit SubmitAssetCommonState(SubmitAssetCommonOptions options, QObject* parent = nullptr);

    const SubmitAssetCommonOptions& options() const { return m_options; }
    bool isEdit() const { return m_options.editAsset.has_value(); }
    bool isSaving() const { return m_saving; }

    /// Whether an answer to saving `sent` may be stored for the user: the
    /// account is the user's, with the edited id (a new account: any id of
    /// 1 or more), and a correction bill is the user's too.
    static bool isAcceptableReply(const QString& userId, const Asset& sent, const Asset& saved,
                                  const std::optional<Bill>& bindBill);

    /// Saves the account; true once the server's answer is stored. Signed
    /// out, nothing is sent (the sign-in toast shows).
    QCoro::Task<bool> submitAsset(Asset asset, std::optional<AssetDiffParams> diffParams, bool nameChanged,
                                  QString oldName, UserLog log);

signals:
    void savingChanged(bool saving);
    /// The save is done: the editor closes.
    void closeRequested();

private:
    void setSaving(bool on);

    SubmitAssetCommonOptions m_options;
    bool m_saving = false;
};

} // namespace zv
